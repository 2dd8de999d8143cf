// The cipher of the data files: Blowfish in CBC mode keyed by the SHA-1 digest of a
// password, with the encryption of eight zero bytes as initial chaining value, and a final
// partial block enciphered by XOR with the encryption of the chaining value. Ciphertext is
// exactly as long as the plaintext.
#pragma once

#include <QByteArray>

#include <cstddef>

struct gcry_cipher_handle;

namespace verbo {

// SHA-1 digest (20 bytes).
QByteArray sha1(const QByteArray &data);

// The password of the data files, voice files and exported notes and pages: the
// environment variable VERBOSAURIAN_DATA_PASSWORD when set and not empty, else the built-in one.
QByteArray dataPassword();

class Cipher {
public:
    // An empty password means dataPassword().
    explicit Cipher(const QByteArray &password = QByteArray());
    ~Cipher(); // wipes the key material
    Cipher(const Cipher &) = delete;
    Cipher &operator=(const Cipher &) = delete;

    bool isValid() const { return m_cbc != nullptr; }

    // Work in place, carrying the chaining value from call to call. Every call but the last
    // of a stream must pass a multiple of 8 bytes; the last may end in a partial block.
    bool encrypt(char *data, std::size_t size);
    bool decrypt(char *data, std::size_t size);

    // Starts a new stream with the initial chaining value.
    void reset();

private:
    bool partialBlock(char *data, std::size_t size);
    gcry_cipher_handle *m_cbc = nullptr;
    unsigned char m_iv[8] = {};
    unsigned char m_chain[8] = {};
};

// The whole of data enciphered (or deciphered) in chunks of 8 KiB; empty password = dataPassword().
QByteArray encipherData(const QByteArray &plain, const QByteArray &password = QByteArray());
QByteArray decipherData(const QByteArray &cipher, const QByteArray &password = QByteArray());

} // namespace verbo
