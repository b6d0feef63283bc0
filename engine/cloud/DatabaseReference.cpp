/*
 * Turns a path and query options into requests for the database that references share. Child,
 * OrderByChild and LimitToLast change a copy and return it, so the original can still be used as
 * it was. The requests test only that a database is named and leave the path and JSON text to it.
 */
#include "engine/cloud/DatabaseReference.h"

#include "engine/cloud/JsonTree.h"

namespace engine {

// A refused path ends faulted in the backend, in its turn among the others.
const char* kNoDatabase = "no cloud database: the reference names none";

std::string DataRequest::Path() const { return cloud::JoinPath(path); }

// The database must already be owned by a shared_ptr; the reference then helps keep it alive.
DatabaseReference TreeDatabase::RootReference() { return DatabaseReference(shared_from_this()); }

std::string Query::Path() const { return cloud::JoinPath(path_); }
std::string Query::Key() const { return path_.empty() ? std::string() : path_.back(); }

Query Query::OrderByChild(const std::string& path) const {
  Query q = *this;
  q.query_.orderByChild = path;
  return q;
}

Query Query::LimitToLast(int n) const {
  Query q = *this;
  // Zero means no limit, so a negative n lifts the limit too.
  q.query_.limitToLast = n > 0 ? n : 0;
  return q;
}

Task<DataSnapshot> Query::GetValueAsync() const {
  if (!db_) return Task<DataSnapshot>::FromError(kNoDatabase);
  return db_->Get({.op = DataOp::Get, .path = path_, .json = {}, .query = query_});
}

DatabaseReference DatabaseReference::Child(const std::string& path) const {
  std::vector<std::string> segments = path_;
  // Child("a//b") appends "a" and "b"; Child("") gives the same place.
  for (auto& s : cloud::SplitPath(path)) segments.push_back(std::move(s));
  return DatabaseReference(db_, std::move(segments));
}

Task<> DatabaseReference::SetRawJsonValueAsync(const std::string& json) const {
  if (!db_) return Task<>::FromError(kNoDatabase);
  return db_->Set({.op = DataOp::Set, .path = path_, .json = json, .query = {}});
}

Task<> DatabaseReference::RemoveValueAsync() const {
  if (!db_) return Task<>::FromError(kNoDatabase);
  return db_->Remove({.op = DataOp::Remove, .path = path_, .json = {}, .query = {}});
}

}  // namespace engine
