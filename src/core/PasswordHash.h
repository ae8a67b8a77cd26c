#pragma once
// User passwords are kept as salted, slow hashes and checked, never decoded.
// The stored text describes itself: "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// with salt and hash in base64, so the work factor can grow without breaking
// stored values.

#include <QString>

namespace core::PasswordHash {

inline constexpr int kIterations = 120000;

// A new hash of the password with a fresh random salt (also for the empty
// password); iterations 0 takes the work factor below.
QString Make(const QString& plain, int iterations = 0);
// The work factor of new hashes: kIterations unless lowered. Only the test
// runner lowers it, so that the thousands of account sets and logins of a
// test run do not spend their time hashing; stored hashes carry their own.
void SetWorkFactor(int iterations);
int WorkFactor();
// True when the password matches the stored hash; false for anything that is no hash.
bool Verify(const QString& plain, const QString& stored);
// True when the text has the form Make produces.
bool IsHash(const QString& stored);

}  // namespace core::PasswordHash
