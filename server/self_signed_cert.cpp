/*
 * Builds a P-256 key and a certificate signed by that same key in memory, and writes the two PEM
 * files only once signing has succeeded. Errors travel as text: an empty string means success, and
 * the first non-empty one ends the work. The key, the certificate and its extensions sit in owning
 * pointers, so an early return frees them. Public key, names and extensions must be set before
 * X509_sign, because the signature covers them.
 */
#include "self_signed_cert.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace taskserver {

namespace {

// The free function is a template argument, so the deleter holds no state and the pointer needs no
// deleter passed in.
template <auto Free>
struct Deleter {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

std::string sslError(const std::string& what) {
    char text[256] = "unknown error";
    // Takes the oldest entry off this thread's OpenSSL error queue; when the queue is empty, the
    // preset text stays.
    if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, text, sizeof text);
    return what + ": " + text;
}

bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here. The "hash" key identifier is computed from
    // the subject's public key, so X509_set_pubkey must have run before.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Extension ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores a copy, so ext still frees its own; -1 appends.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// Written beside the target and renamed over it, so that a reader never sees half a file.
template <class Write>
std::string writePem(const std::filesystem::path& file, mode_t mode, Write write) {
    const std::filesystem::path partial = file.string() + ".partial";
    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return "cannot write " + partial.string() + ": " + std::strerror(errno);
    ::fchmod(fd, mode);  // an earlier partial file may have had other bits
    // On success the stream owns fd and fclose closes it; only a failed fdopen leaves it to be
    // closed by hand.
    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        return "cannot write " + partial.string();
    }
    const bool written = write(out) == 1;
    // Runs even after a failed write, to release the stream. Buffered bytes may reach the disk
    // only here, so its result counts as well.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) return sslError("cannot write " + partial.string());
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) return "cannot replace " + file.string() + ": " + ec.message();
    return {};
}

}  // namespace

std::string MakeSelfSignedCert(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot make the folder " + folder.string() + ": " + ec.message();

    Key key(EVP_EC_gen("P-256"));
    if (!key) return sslError("cannot make a key");
    Cert cert(X509_new());
    if (!cert) return sslError("cannot make a certificate");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // A random serial: clients may remember a serial with the certificate it came with.
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return sslError("no random serial");
    serial[0] &= 0x7F;  // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    // Fills the certificate's own serial in place; the number stays separate and is freed next.
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Starting an hour back lets a client whose clock runs slightly behind accept the new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60 * 60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 60 * 60);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Copies the subject as issuer; the two must match for a self-signed certificate.
    X509_set_issuer_name(cert.get(), name);
    if (!addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") ||
        !addExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        // Not an authority: trusting it trusts this one certificate, nothing it might sign.
        !addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(cert.get(), NID_ext_key_usage, "serverAuth"))
        return sslError("cannot describe the certificate");
    // Returns the signature's size, so zero is the failure.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return sslError("cannot sign the certificate");

    if (std::string e = writePem(folder / kKeyFileName, 0600,
                                 [&](FILE* out) {
                                     // With no cipher given the key is written unencrypted; the
                                     // 0600 mode is what limits who can read it.
                                     return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr,
                                                                 0, nullptr, nullptr);
                                 });
        !e.empty())
        return e;
    return writePem(folder / kCertFileName, 0644,
                    [&](FILE* out) { return PEM_write_X509(out, cert.get()); });
}

}  // namespace taskserver
