#pragma once
// HTTP requests (libcurl). TLS certificates and host names are always
// verified; plain http is refused except to the loopback interface (a test's
// own server). Send runs a request on the worker pool and its task ends on
// the main thread; Perform runs it on the calling thread (for workers that
// already run off the main thread). Header values are never logged.
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Task.h"

namespace engine {

enum class HttpMethod { Get, Put, Delete, Post };

enum class HttpResult {
  Ok,             // an answer with status 200-299
  HttpError,      // an answer with another status
  TimedOut,       // no whole answer within the time-out
  ConnectFailed,  // refused, unreachable, no such host
  Refused,        // not sent: a bad address, or plain http off the loopback interface
  Failed,         // anything else (TLS failure, broken transfer)
};
const char* ToString(HttpResult r);

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;  // sent when the body is not empty
  int timeoutMs = 10000;
  int connectTimeoutMs = 5000;
};

struct HttpResponse {
  HttpResult result = HttpResult::Failed;
  int status = 0;  // 0 when no answer came
  std::string body;
  std::string error;  // what went wrong, without header values
  bool Ok() const { return result == HttpResult::Ok; }
};

class HttpClient {
 public:
  static HttpResponse Perform(const HttpRequest& request);
  static Task<HttpResponse> Send(HttpRequest request);

  // A form body: name=value pairs, percent-encoded, joined by "&".
  static std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);
  // Percent-encoding of everything but letters, digits and "-._~".
  static std::string PercentEncode(const std::string& text);
  // Whether the URL may be used: https, or http to 127.0.0.1, ::1 or localhost.
  static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);
};

}  // namespace engine
