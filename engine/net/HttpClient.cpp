/*
 * Performs single HTTP requests through libcurl and returns the outcome as a value. Perform first
 * puts the address through IsAllowedUrl, then sets up a fresh handle, blocks for the transfer and
 * sorts the result; Send does the same through RunAsync. Calls share nothing here but libcurl's
 * one-time initialisation. PercentEncode and FormBody prepare text for URLs and form bodies.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace engine {
namespace {

void GlobalInit() {
  static std::once_flag once;
  // Concurrent first callers wait here until the initialisation is done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may deliver a body in several pieces, so each is appended. Returning any other number
// than was received would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

HttpResult Classify(CURLcode code) {
  switch (code) {
    // libcurl reports an expired connect timeout with this code too, so it does not end up as
    // ConnectFailed.
    case CURLE_OPERATION_TIMEDOUT:
      return HttpResult::TimedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpResult::ConnectFailed;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpResult::Refused;
    default:
      return HttpResult::Failed;
  }
}

const char* MethodName(HttpMethod m) {
  switch (m) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Post: return "POST";
  }
  return "GET";
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes above 127 have where
  // char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const char* ToString(HttpResult r) {
  switch (r) {
    case HttpResult::Ok: return "ok";
    case HttpResult::HttpError: return "http error";
    case HttpResult::TimedOut: return "timed out";
    case HttpResult::ConnectFailed: return "connection failed";
    case HttpResult::Refused: return "refused";
    case HttpResult::Failed: return "failed";
  }
  return "failed";
}

// Allows https to any named host and plain http to this machine only. The reason is written only
// on refusal, and only if `why` is given.
bool HttpClient::IsAllowedUrl(const std::string& url, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  // Scheme and host ignore case, so the tests use a lowered copy while messages quote the
  // original.
  std::string lower = Lower(url);
  if (lower.starts_with("https://")) {
    if (lower.size() == 8) return fail("'" + url + "' names no host");
    return true;
  }
  if (!lower.starts_with("http://")) return fail("'" + url + "' is not an https address");
  std::string rest = lower.substr(7);
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // An IPv6 address has colons of its own, so it is cut after the bracket. With no closing
  // bracket, npos + 1 wraps to 0 and the empty host is refused.
  if (host.starts_with("[")) host = host.substr(0, host.find(']') + 1);
  else host = host.substr(0, host.find(':'));
  if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return true;
  return fail("'" + url + "' is plain http off this machine; only https is allowed there");
}

std::string HttpClient::PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: a space, 0x20, gives "%20". Text in UTF-8 is
      // encoded byte by byte.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string HttpClient::FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  // The fields a=1 and b="x y" give "a=1&b=x%20y". Names are encoded as well, so an "&" or "="
  // inside one cannot split a field.
  for (auto& [name, value] : fields) out += (out.empty() ? "" : "&") + PercentEncode(name) + "=" + PercentEncode(value);
  return out;
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
  HttpResponse response;
  if (std::string why; !IsAllowedUrl(request.url, &why)) {
    response.result = HttpResult::Refused;
    response.error = why;
    return response;
  }
  GlobalInit();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    response.error = "could not start an HTTP transfer";
    return response;
  }
  CURL* c = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  // POSTFIELDS below would turn the request into a POST; the custom name keeps PUT or DELETE on
  // the request line.
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, MethodName(request.method));
  if (request.method == HttpMethod::Get) curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  // PUT and POST set a body even when it is empty, so that a length of 0 is sent.
  if (!request.body.empty() || request.method == HttpMethod::Put || request.method == HttpMethod::Post) {
    // libcurl keeps this pointer without copying, so the request must outlive the transfer. The
    // explicit size lets a body contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  std::unique_ptr<curl_slist, ListDeleter> headers;
  // Appending returns the head of the list, which is new for the first line, so ownership is let
  // go and taken up again.
  auto addHeader = [&](const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); };
  if (!request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
  addHeader("Expect:");  // no 100-continue round trip
  for (auto& [name, value] : request.headers) addHeader(name + ": " + value);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed, since its target would not have gone through IsAllowedUrl. A 302
  // comes back as HttpError with that status.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which do not suit transfers on several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.body);
  CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    response.result = Classify(code);
    // Drops what arrived before the failure, so a partial body is not taken for a whole one.
    response.body.clear();
    // libcurl does not fill the buffer for every error; the general text for the code stands in.
    response.error = std::string(ToString(response.result)) + ": " + (errorText[0] ? errorText : curl_easy_strerror(code));
    return response;
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // 204 is Ok, 304 and 404 are HttpError. The body is kept in both cases, so an error answer can
  // be read.
  response.result = status >= 200 && status < 300 ? HttpResult::Ok : HttpResult::HttpError;
  if (!response.Ok()) response.error = "the server answered " + std::to_string(status);
  return response;
}

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  // The request moves into the closure, so the work does not depend on the caller's object.
  return RunAsync([request = std::move(request)] { return Perform(request); });
}

}  // namespace engine
