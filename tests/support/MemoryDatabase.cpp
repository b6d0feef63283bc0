/*
 * An in-memory database that answers requests strictly in order, each in the way the test chose.
 * Get, Set and Remove queue a request with its task, and Enqueue fixes the answer, logs the
 * request and pumps the queue. A request that must wait also holds up those behind it, until
 * Release lets the late ones through.
 */
#include "tests/support/MemoryDatabase.h"

#include <stdexcept>

#include "engine/runtime/Application.h"

namespace engine::test {

void MemoryDatabase::AnswerAll(MemoryAnswer answer) {
  all_ = answer;
  // Drops the answers set for single requests, so AnswerAt must be called after AnswerAll to
  // count.
  at_.clear();
}
void MemoryDatabase::AnswerAt(std::size_t requestIndex, MemoryAnswer answer) { at_[requestIndex] = answer; }

MemoryAnswer MemoryDatabase::AnswerFor(std::size_t index) const {
  auto it = at_.find(index);
  return it == at_.end() ? all_ : it->second;
}

Task<DataSnapshot> MemoryDatabase::Get(DataRequest request) {
  Pending p{.request = std::move(request), .answer = MemoryAnswer::Value, .read = {}, .write = {}};
  // Taken before p is moved away. Enqueue may answer the request at once, so the task can be
  // finished when it is returned.
  Task<DataSnapshot> t = p.read;
  Enqueue(std::move(p));
  return t;
}

Task<> MemoryDatabase::Set(DataRequest request) {
  Pending p{.request = std::move(request), .answer = MemoryAnswer::Value, .read = {}, .write = {}};
  Task<> t = p.write;
  Enqueue(std::move(p));
  return t;
}

// The request's own op tells a removal from a write, so both can share one path.
Task<> MemoryDatabase::Remove(DataRequest request) { return Set(std::move(request)); }

void MemoryDatabase::Enqueue(Pending p) {
  // The index is the number of requests logged so far, reads and writes together from 0, so it
  // must be read before the push below.
  p.answer = AnswerFor(requests.size());
  // Noted on arrival: a request sent offline fails even if the network is back when its turn
  // comes.
  p.offline = Application::InternetReachability() == NetworkReachability::NotReachable;
  requests.push_back({p.request.op, p.request.Path(), p.request.json, p.request.query});
  queue_.push_back(std::move(p));
  Pump();
}

void MemoryDatabase::Release() {
  released_ = true;
  Pump();
  released_ = false;
}

// Answers from the front while nothing holds the queue.
void MemoryDatabase::Pump() {
  std::size_t done = 0;
  for (; done < queue_.size(); ++done) {
    Pending& p = queue_[done];
    // With Late, Value, Never, Value queued, nothing is answered until Release. Then the first two
    // are, done is 2, and Never keeps the last one waiting.
    if (p.answer == MemoryAnswer::Never) break;
    if (p.answer == MemoryAnswer::Late && !released_) break;
    Complete(p);
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(done));
}

void MemoryDatabase::Complete(Pending& p) {
  const bool isRead = p.request.op == DataOp::Get;
  auto fail = [&](const std::string& why) { isRead ? p.read.SetError(why) : p.write.SetError(why); };
  // Comes before the chosen answer, so being offline outranks Fail, Missing and Value.
  if (p.offline) return fail("the network is unreachable");
  if (p.answer == MemoryAnswer::Fail) return fail("the test's database failed this request");
  // A read finds nothing, whatever the tree holds; a write reports success but changes nothing.
  if (p.answer == MemoryAnswer::Missing) {
    isRead ? p.read.SetResult(DataSnapshot::Missing(p.request.path.empty() ? "" : p.request.path.back()))
           : p.write.SetResult();
    return;
  }
  try {
    DataSnapshot s = cloud::Execute(tree, p.request);
    isRead ? p.read.SetResult(std::move(s)) : p.write.SetResult();
  } catch (const std::exception& e) {
    fail(e.what());
  }
}

std::vector<MemoryDatabase::Request> MemoryDatabase::Writes() const {
  std::vector<Request> out;
  for (auto& r : requests)
    if (r.op == DataOp::Set) out.push_back(r);
  return out;
}

std::vector<MemoryDatabase::Request> MemoryDatabase::Reads() const {
  std::vector<Request> out;
  for (auto& r : requests)
    if (r.op == DataOp::Get) out.push_back(r);
  return out;
}

std::string MemoryDatabase::ValueAt(const std::string& path) {
  // Reads the tree directly, so writes still waiting in the queue do not show.
  return cloud::GetAt(tree, cloud::SplitPath(path), {}).GetRawJsonValue();
}

void MemoryDatabase::Plant(const std::string& path, const std::string& json) {
  cloud::SetAt(tree, cloud::JoinPath(cloud::SplitPath(path)), cloud::ParseValue(json));
}

}  // namespace engine::test
