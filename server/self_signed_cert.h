#pragma once
// A certificate and key for serving HTTPS on this machine only: a new P-256 key and a
// certificate it signs itself, for localhost, 127.0.0.1 and ::1, valid for a year. A client
// trusts it by naming the certificate file as its only authority.

#include <filesystem>
#include <string>

namespace taskserver {

inline constexpr const char* kCertFileName = "cert.pem";
inline constexpr const char* kKeyFileName = "key.pem";

// Writes cert.pem and key.pem (readable by the owner only) into the folder, making it when
// missing and replacing an earlier pair. Empty on success, else what went wrong.
std::string MakeSelfSignedCert(const std::filesystem::path& folder);

}  // namespace taskserver
