#pragma once
// Secrets (the account password) kept encrypted at rest: libsodium's crypto_secretbox with a fresh
// random nonce per write, under a 32-byte key in its own file created with mode 0600. The sealed
// values live in a table of their own in the settings database file. Main thread only.

#include <memory>
#include <string>

namespace eng {

class SecureStore {
  public:
    /// The default key file in the data folder (see DataDir.h).
    static constexpr const char* kKeyFileName = "secret.key";

    /// The process-wide store over the data folder's settings database and key file, opened on
    /// first use unless open() or close() was called before.
    static SecureStore& shared();

    SecureStore();
    ~SecureStore();
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    /// Opens the sealed values in the SQLite file `databaseFile` and the key in `keyFile`. A
    /// missing key file is created (mode 0600, random key); an existing one must hold exactly the
    /// key's bytes. On any failure the error is logged and kept in lastError(), the store stays
    /// closed (get() reads "", set() fails) and no file is changed. Returns whether it opened.
    bool open(const std::string& databaseFile, const std::string& keyFile);
    void close();
    [[nodiscard]] bool isOpen() const;
    /// The last error since open(), empty when none.
    [[nodiscard]] const std::string& lastError() const;

    /// The secret under `key`; "" when missing, when the store is closed, or when the value does
    /// not decrypt with this key (a replaced key file), which is also logged.
    [[nodiscard]] std::string get(const std::string& key);
    /// Seals and commits `value` under `key`. Returns false (logged) when closed or on a write
    /// error.
    bool set(const std::string& key, const std::string& value);
    [[nodiscard]] bool has(const std::string& key);
    void erase(const std::string& key);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool opened_ = false;
};

}  // namespace eng
