/*
 * Carries out one database request as an HTTP exchange and turns the answer into a snapshot. Run
 * is called on the worker thread of QueuedDatabase: it checks the path, takes the address from
 * UrlOf and sends through Send, which adds the token. Failures are thrown, and Issue makes them
 * the task's error.
 */
#include "engine/cloud/RestDatabase.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/cloud/JsonTree.h"

namespace engine::cloud {

RestDatabase::RestDatabase(const ServiceSettings& s, std::shared_ptr<TokenSource> tokens)
    : baseUrl_(s.databaseUrl), timeoutMs_(s.requestTimeoutMs), connectTimeoutMs_(s.connectTimeoutMs),
      tokens_(std::move(tokens)) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Drains the queue while the jobs can still call Run and use the members of this class.
RestDatabase::~RestDatabase() { StopQueue(); }

std::string RestDatabase::UrlOf(const DataRequest& request) const {
  std::string url = baseUrl_ + "/";
  // Segments are encoded one by one, so the joining slashes stay literal: a, b gives "/a/b.json",
  // and the empty path gives "/.json".
  for (std::size_t i = 0; i < request.path.size(); ++i)
    url += (i ? "/" : "") + HttpClient::PercentEncode(request.path[i]);
  url += ".json";
  const DataQuery& q = request.query;
  if (request.op == DataOp::Get && q.Ordered()) {
    // The service wants an order for a limit: by key when none is named.
    const std::string by = q.orderByChild.empty() ? "$key" : q.orderByChild;
    // Json(by).dump() puts the name in double quotes before it is percent-encoded, so the quotes
    // are part of the parameter's value.
    url += "?orderBy=" + HttpClient::PercentEncode(Json(by).dump());
    if (q.limitToLast > 0) url += "&limitToLast=" + std::to_string(q.limitToLast);
  }
  return url;
}

HttpResponse RestDatabase::Send(const HttpRequest& base) {
  // The sending again after a refresh has only what is left of the time-out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(base.timeoutMs);
  auto attempt = [&](const std::optional<std::string>& token) {
    HttpRequest r = base;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // If the first attempt used 9200 of 10000 ms, the second gets 800, and a connect time-out of
    // 5000 is cut to 800 too. A deadline already past still leaves 1 ms.
    r.timeoutMs = static_cast<int>(std::max<long long>(1, left.count()));
    r.connectTimeoutMs = std::min(r.connectTimeoutMs, r.timeoutMs);
    if (token) r.headers.emplace_back("Authorization", "Bearer " + *token);
    return HttpClient::Perform(r);
  };
  std::optional<std::string> token = tokens_ ? tokens_->IdToken(false) : std::nullopt;
  HttpResponse answer = attempt(token);
  // Without a token source, or when the refresh gives nothing, the 401 itself is returned.
  if (answer.status == 401 && tokens_) {
    if (auto fresh = tokens_->IdToken(true)) answer = attempt(fresh);
  }
  return answer;
}

DataSnapshot RestDatabase::Run(const DataRequest& request) {
  CheckPath(request.path);
  HttpRequest r;
  r.url = UrlOf(request);
  r.timeoutMs = timeoutMs_;
  r.connectTimeoutMs = connectTimeoutMs_;
  switch (request.op) {
    case DataOp::Get: r.method = HttpMethod::Get; break;
    case DataOp::Set:
      r.method = HttpMethod::Put;
      r.body = ParseValue(request.json).dump();
      r.contentType = "application/json";
      break;
    case DataOp::Remove: r.method = HttpMethod::Delete; break;
  }
  HttpResponse answer = Send(r);
  if (!answer.Ok()) throw std::runtime_error("the cloud database request failed: " + answer.error);
  // Writes end here, so the body of their answer is not parsed.
  if (request.op != DataOp::Get) return {};
  Json value = Json::parse(answer.body, nullptr, false);
  if (value.is_discarded()) throw std::runtime_error("the cloud database answered with text that is not JSON");
  return Answer(request.path.empty() ? std::string() : request.path.back(), Normalised(value), request.query);
}

}  // namespace engine::cloud
