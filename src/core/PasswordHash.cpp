/*
 * Turns a password into a text that carries all that is needed to check it later. Make draws a
 * salt, derives the key and joins four parts with '$'. Verify and IsHash both read a stored text
 * through parse, so they agree on what counts as a hash. Verify derives again with the salt and
 * iteration count found in the text, so hashes made with different counts can live side by side.
 */
#include "core/PasswordHash.h"

#include <algorithm>
#include <optional>

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace core::PasswordHash {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored text asking for more work than this is damaged or hostile.
constexpr int kMaxIterations = 10'000'000;

struct Parsed {
  int iterations = 0;
  QByteArray salt;
  QByteArray hash;
};

std::optional<Parsed> parse(const QString& stored) {
  const QStringList parts = stored.split('$');
  // '$' is no base64 character, so salt and hash can't add parts of their own.
  if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
  bool ok = false;
  Parsed p;
  p.iterations = parts[1].toInt(&ok);
  if (!ok || p.iterations < 1 || p.iterations > kMaxIterations) return std::nullopt;
  const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The salt may have any length but zero, while the hash must be the 32 bytes derive gives.
  if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes) return std::nullopt;
  p.salt = salt.decoded;
  p.hash = hash.decoded;
  return p;
}

// PBKDF2-HMAC-SHA256 through OpenSSL: the same bytes as any other PBKDF2, but
// several times quicker than a loop over QMessageAuthenticationCode, which
// made a login take most of a second. Empty on failure, which verifies nothing.
QByteArray derive(const QString& plain, const QByteArray& salt, int iterations) {
  // The UTF-8 bytes are what gets hashed; with another encoding, passwords with non-ASCII
  // characters would no longer match their stored hashes.
  const QByteArray pass = plain.toUtf8();
  QByteArray out(kHashBytes, Qt::Uninitialized);
  if (PKCS5_PBKDF2_HMAC(pass.constData(), static_cast<int>(pass.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
    return {};
  return out;
}

// Gathers the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how many leading bytes match. The size test makes an empty result of derive fail
// against the stored 32 bytes.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QString Make(const QString& plain, int iterations) {
  iterations = std::clamp(iterations, 1, kMaxIterations);
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  // Filled in 32-bit words, 16 / 4 = 4 of them, so kSaltBytes must stay a multiple of 4 or the
  // last bytes would be left unset.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
  const QByteArray hash = derive(plain, salt, iterations);
  // With 120000 iterations the text has 13 + 1 + 6 + 1 + 24 + 1 + 44 = 90 characters, which a
  // column holding it must fit.
  return kScheme + '$' + QString::number(iterations) + '$' + QString::fromLatin1(salt.toBase64()) + '$' +
         QString::fromLatin1(hash.toBase64());
}

bool Verify(const QString& plain, const QString& stored) {
  const auto p = parse(stored);
  if (!p) return false;
  return sameBytes(derive(plain, p->salt, p->iterations), p->hash);
}

bool IsHash(const QString& stored) { return parse(stored).has_value(); }

}  // namespace core::PasswordHash
