/*
 * Runs each request on a leaf store over the cloud file, which the first request opens. A write is
 * wrapped in CloudFile::Write so its erases and puts go in together; a read runs directly.
 */
#include "engine/cloud/EmbeddedDatabase.h"

namespace engine::cloud {

EmbeddedDatabase::EmbeddedDatabase(std::string directory, int busyTimeoutMs)
    : directory_(std::move(directory)), busyTimeoutMs_(busyTimeoutMs) {}

EmbeddedDatabase::~EmbeddedDatabase() { StopQueue(); }

DataSnapshot EmbeddedDatabase::Run(const DataRequest& request) {
  if (!file_) file_ = std::make_unique<CloudFile>(directory_, busyTimeoutMs_);
  SqlLeafStore store(*file_);
  if (request.op == DataOp::Get) return Execute(store, request);
  DataSnapshot none;
  file_->Write([&] { none = Execute(store, request); });
  return none;
}

}  // namespace engine::cloud
