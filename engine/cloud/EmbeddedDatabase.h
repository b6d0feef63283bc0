#pragma once
// The embedded cloud database: the tree in cloud.db of the cloud directory,
// one transaction per write, safe for several game processes at once.
#include <memory>
#include <string>

#include "engine/cloud/CloudFile.h"
#include "engine/cloud/QueuedDatabase.h"

namespace engine::cloud {

class EmbeddedDatabase : public QueuedDatabase {
 public:
  EmbeddedDatabase(std::string directory, int busyTimeoutMs);
  ~EmbeddedDatabase() override;

 protected:
  DataSnapshot Run(const DataRequest& request) override;

 private:
  std::string directory_;
  int busyTimeoutMs_;
  std::unique_ptr<CloudFile> file_;  // opened on the queue's thread at first use
};

}  // namespace engine::cloud
