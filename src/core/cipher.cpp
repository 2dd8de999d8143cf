/*
 * Implements the data-file cipher with libgcrypt. The constructor keys a Blowfish CBC handle with
 * the SHA-1 of the password and enciphers a zero block to get the initial chaining value, kept in
 * m_iv. encrypt and decrypt pass whole 8-byte blocks through the handle and track the last
 * ciphertext block in m_chain. The partial-block step needs that copy, since the handle's own
 * chaining value cannot be read back. encipherData and decipherData drive one Cipher over a copy
 * of the buffer in 8 KiB chunks, and any failure yields an empty result.
 */
#include "core/cipher.h"

#include <gcrypt.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace verbo {

namespace {

void initGcrypt()
{
    // The static initialiser runs once. Setup is skipped when something else in the process has
    // already finished initialising libgcrypt.
    static const bool done = [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    Q_UNUSED(done);
}

// The built-in password is not kept as such: it is four characters picked from this text.
constexpr char kPasswordSource[] = "Lorem7ipsum:dolor-sit=amet,Vq9consectetur.adipiscing_elit;"
                                   "sed+do(eiusmod)tempor!incididunt@ut#labore";
// The size includes the terminating null, so each position below must be under 100.
static_assert(sizeof kPasswordSource == 101, "the password source holds 100 characters");
constexpr int kPasswordPositions[4] = {27, 28, 5, 29};

constexpr std::size_t kChunk = 8192;

void wipe(void *p, std::size_t n)
{
    // Volatile writes keep the compiler from dropping the zeroing of memory that is about to be
    // freed.
    volatile unsigned char *v = static_cast<volatile unsigned char *>(p);
    while (n--)
        *v++ = 0;
}

} // namespace

QByteArray sha1(const QByteArray &data)
{
    initGcrypt();
    QByteArray digest(20, Qt::Uninitialized);
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest.data(), data.constData(), std::size_t(data.size()));
    return digest;
}

QByteArray dataPassword()
{
    const QByteArray fromEnvironment = qgetenv("VERBOSAURIAN_DATA_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QByteArray password;
    for (int position : kPasswordPositions)
        password.append(kPasswordSource[position]);
    return password;
}

Cipher::Cipher(const QByteArray &password)
{
    initGcrypt();
    QByteArray key = sha1(password.isEmpty() ? dataPassword() : password);
    // In CBC with a zero chaining value, enciphering a zero block gives E(0^8).
    if (gcry_cipher_open(&m_cbc, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CBC, 0) ||
        gcry_cipher_setkey(m_cbc, key.constData(), std::size_t(key.size())) ||
        gcry_cipher_encrypt(m_cbc, m_iv, 8, nullptr, 0)) {
        // On failure the handle is dropped, so isValid() is false and encrypt and decrypt refuse
        // to work.
        gcry_cipher_close(m_cbc);
        m_cbc = nullptr;
    }
    wipe(key.data(), std::size_t(key.size()));
    // Sets both m_chain and the handle's chaining value to m_iv.
    reset();
}

Cipher::~Cipher()
{
    gcry_cipher_close(m_cbc); // closing wipes the key schedule
    wipe(m_iv, sizeof m_iv);
    wipe(m_chain, sizeof m_chain);
}

void Cipher::reset()
{
    std::memcpy(m_chain, m_iv, 8);
    if (m_cbc)
        gcry_cipher_setiv(m_cbc, m_iv, 8);
}

bool Cipher::partialBlock(char *data, std::size_t size)
{
    // E(chain) = CBC encryption of a zero block with chain as chaining value. This ends the
    // stream, so the handle's chaining value may be spent.
    unsigned char pad[8] = {};
    if (gcry_cipher_setiv(m_cbc, m_chain, 8) || gcry_cipher_encrypt(m_cbc, pad, 8, nullptr, 0))
        return false;
    // XOR is its own inverse, so encryption and decryption share this step. E.g. 13 bytes: 5 bytes
    // XOR with the first 5 of E(chain).
    for (std::size_t i = 0; i < size; ++i)
        data[i] = char(data[i] ^ pad[i]);
    wipe(pad, 8);
    return true;
}

bool Cipher::encrypt(char *data, std::size_t size)
{
    if (!isValid())
        return false;
    // Rounds down to whole blocks, e.g. 8195 bytes give 8192 and a tail of 3.
    const std::size_t whole = size & ~std::size_t(7);
    if (whole) {
        if (gcry_cipher_encrypt(m_cbc, data, whole, nullptr, 0))
            return false;
        // The last ciphertext block is the chaining value for whatever follows.
        std::memcpy(m_chain, data + whole - 8, 8);
    }
    return whole == size || partialBlock(data + whole, size - whole);
}

bool Cipher::decrypt(char *data, std::size_t size)
{
    if (!isValid())
        return false;
    const std::size_t whole = size & ~std::size_t(7);
    if (whole) {
        unsigned char last[8];
        // The last ciphertext block is saved before in-place decryption overwrites it, since it is
        // the next chaining value.
        std::memcpy(last, data + whole - 8, 8);
        if (gcry_cipher_decrypt(m_cbc, data, whole, nullptr, 0))
            return false;
        std::memcpy(m_chain, last, 8);
    }
    return whole == size || partialBlock(data + whole, size - whole);
}

namespace {

QByteArray runCipher(QByteArray data, const QByteArray &password, bool encrypt)
{
    Cipher cipher(password);
    char *p = data.data();
    std::size_t left = std::size_t(data.size());
    // kChunk is a multiple of 8, so every chunk but the last is whole blocks, as encrypt requires.
    // Empty input skips the loop and comes back empty.
    while (left) {
        const std::size_t n = std::min(left, kChunk);
        if (!(encrypt ? cipher.encrypt(p, n) : cipher.decrypt(p, n)))
            return QByteArray();
        p += n;
        left -= n;
    }
    return data;
}

} // namespace

QByteArray encipherData(const QByteArray &plain, const QByteArray &password)
{
    return runCipher(plain, password, true);
}

QByteArray decipherData(const QByteArray &cipher, const QByteArray &password)
{
    return runCipher(cipher, password, false);
}

} // namespace verbo
