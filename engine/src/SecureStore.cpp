/*
 * Keeps strings encrypted in an SQLite table, using one libsodium secretbox key that lives in a
 * separate file. open() loads or creates the key and then opens the database; get(), set(), has()
 * and erase() first try to open the default files if neither open() nor close() has been called.
 * Values are sealed, but their names are stored as plain text. Losing the key file makes the
 * stored values unreadable.
 */
#include "eng/SecureStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "SqliteDb.h"
#include "eng/DataDir.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace eng {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS secrets (key TEXT PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, "
    "sealed BLOB NOT NULL) WITHOUT ROWID";

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Reads errno, so it has to be called before anything else can change it.
std::string systemError(const std::string& what, const std::string& file) {
    return "secure store: " + what + " " + file + ": " + std::strerror(errno);
}

std::string readKeyFile(const std::string& file, Key& key);

// A missing key file gets a fresh random key. O_EXCL so that a key file appearing meanwhile is
// read, never overwritten.
std::string loadOrCreateKey(const std::string& file, Key& key) {
    // A symbolic link at this path counts as an existing file, and readKeyFile() then refuses to
    // follow it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) return readKeyFile(file, key);
    if (fd < 0) return systemError("cannot create key file", file);
    randombytes_buf(key.data(), key.size());
    // The umask can only narrow the mode; make it exactly owner read/write.
    const bool ok = ::fchmod(fd, 0600) == 0 &&
                    ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                    ::fsync(fd) == 0;
    // The message is built before close() and unlink(), since either may overwrite errno.
    std::string error = ok ? std::string() : systemError("cannot write key file", file);
    ::close(fd);
    // A partly written key would fail the size check at each later open, so it is removed and the
    // next attempt can create a new one.
    if (!ok) ::unlink(file.c_str());
    return error;
}

std::string readKeyFile(const std::string& file, Key& key) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return systemError("cannot read key file", file);
    struct stat st {};
    std::string error;
    if (::fstat(fd, &st) != 0) {
        error = systemError("cannot read key file", file);
    } else if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(key.size())) {
        // A file of the wrong kind or size is refused, not replaced, because a new key could not
        // open values sealed with the old one.
        error = "secure store: key file " + file + " holds " + std::to_string(st.st_size) +
                " bytes, expected " + std::to_string(key.size()) + "; it is not this store's key";
    } else if (::read(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        error = systemError("cannot read key file", file);
    }
    ::close(fd);
    return error;
}

}  // namespace

struct SecureStore::Impl {
    detail::SqliteDb sql;
    Key key{};
    std::string keyFile;
    std::string error;

    void setError(std::string text) {
        error = std::move(text);
        log("%s", error.c_str());
    }
    // sodium_memzero() is used because the compiler may drop an ordinary memset() on memory that
    // is about to be freed.
    ~Impl() { sodium_memzero(key.data(), key.size()); }
};

SecureStore& SecureStore::shared() {
    static SecureStore store;
    return store;
}

SecureStore::SecureStore() : impl_(std::make_unique<Impl>()) {}
SecureStore::~SecureStore() = default;

bool SecureStore::open(const std::string& databaseFile, const std::string& keyFile) {
    close();
    // Set before anything can fail, so a failed open() is not followed by a silent attempt on the
    // default files.
    opened_ = true;
    impl_->error.clear();
    // sodium_init() returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        impl_->setError("secure store: libsodium cannot start");
        return false;
    }
    if (std::string error = loadOrCreateKey(keyFile, impl_->key); !error.empty()) {
        impl_->setError(error);
        return false;
    }
    if (!impl_->sql.open(databaseFile, kSchema)) {
        impl_->setError("secure store: cannot use " + databaseFile + " (" + impl_->sql.error() +
                        ")");
        // Wipes the key that was just loaded. close() leaves the error text alone, so lastError()
        // still gives the reason.
        close();
        return false;
    }
    impl_->keyFile = keyFile;
    return true;
}

void SecureStore::close() {
    // Closing counts as an explicit choice: without this, the next get() or set() would open the
    // default files again.
    opened_ = true;
    impl_->sql.close();
    sodium_memzero(impl_->key.data(), impl_->key.size());
    impl_->keyFile.clear();
}

bool SecureStore::isOpen() const {
    return impl_->sql.isOpen();
}
const std::string& SecureStore::lastError() const {
    return impl_->error;
}

namespace {

// The default files are tried at most once. `opened` records that an attempt was made, not that it
// worked, which is why the result comes from isOpen().
bool ensureOpen(SecureStore& store, bool& opened) {
    if (!opened && datadir::ensure())
        store.open(datadir::file(Settings::kFileName), datadir::file(SecureStore::kKeyFileName));
    opened = true;
    return store.isOpen();
}

}  // namespace

// An empty result can mean a closed store, an absent key, a stored empty string or a value that
// does not decrypt. Only the last sets an error here; has() tells an absent key from a stored
// empty string.
std::string SecureStore::get(const std::string& key) {
    if (!ensureOpen(*this, opened_)) return {};
    detail::Statement st(impl_->sql.handle(), "SELECT nonce, sealed FROM secrets WHERE key = ?1");
    st.bind(1, key);
    if (st.step() != SQLITE_ROW) return {};
    // The blob pointers belong to SQLite and last only while the statement stays on this row, so
    // decryption reads them before `st` is stepped again or destroyed.
    const auto* nonce = static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 0));
    const auto nonceSize = static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0));
    const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 1));
    const auto sealedSize = static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1));
    // The sealed form is longer than the text by the 16-byte authentication tag: 21 bytes hold 5
    // characters. The size test prevents the unsigned subtraction from wrapping on a shorter blob.
    std::string plain(
        sealedSize >= crypto_secretbox_MACBYTES ? sealedSize - crypto_secretbox_MACBYTES : 0, '\0');
    // The sizes are checked first because crypto_secretbox_open_easy() reads a fixed-length nonce
    // without being told its size. It fails if the tag does not match, so a changed value or a
    // different key is detected instead of yielding garbage.
    const bool ok = nonce && sealed && nonceSize == crypto_secretbox_NONCEBYTES &&
                    sealedSize >= crypto_secretbox_MACBYTES &&
                    crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                               sealed, sealedSize, nonce, impl_->key.data()) == 0;
    if (!ok) {
        impl_->setError("secure store: \"" + key + "\" does not decrypt with key file " +
                        impl_->keyFile + " (the key file was replaced or the value damaged)");
        return {};
    }
    return plain;
}

bool SecureStore::set(const std::string& key, const std::string& value) {
    if (!ensureOpen(*this, opened_)) {
        impl_->setError("secure store: not open; \"" + key + "\" was not saved");
        return false;
    }
    std::array<unsigned char, crypto_secretbox_NONCEBYTES> nonce{};
    // Each save needs a new nonce, since using one twice with the same key would leak information
    // about both values. At 24 random bytes a repeat is negligible, so no counter has to be
    // stored.
    randombytes_buf(nonce.data(), nonce.size());
    std::vector<unsigned char> sealed(value.size() + crypto_secretbox_MACBYTES);
    crypto_secretbox_easy(sealed.data(), reinterpret_cast<const unsigned char*>(value.data()),
                          value.size(), nonce.data(), impl_->key.data());
    // A single statement inserts or overwrites, so the nonce and the sealed bytes change together;
    // one without the other could not be decrypted.
    detail::Statement st(impl_->sql.handle(),
                         "INSERT INTO secrets (key, nonce, sealed) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET nonce = excluded.nonce, "
                         "sealed = excluded.sealed");
    st.bind(1, key)
        .bindBlob(2, nonce.data(), nonce.size())
        .bindBlob(3, sealed.data(), sealed.size());
    if (st.step() != SQLITE_DONE) {
        impl_->setError("secure store: saving \"" + key +
                        "\" failed: " + sqlite3_errmsg(impl_->sql.handle()));
        return false;
    }
    return true;
}

// Looks only for the row and does not decrypt it, so this can be true for a key whose value get()
// fails to read.
bool SecureStore::has(const std::string& key) {
    if (!ensureOpen(*this, opened_)) return false;
    detail::Statement st(impl_->sql.handle(), "SELECT 1 FROM secrets WHERE key = ?1");
    st.bind(1, key);
    return st.step() == SQLITE_ROW;
}

void SecureStore::erase(const std::string& key) {
    if (!ensureOpen(*this, opened_)) return;
    detail::Statement st(impl_->sql.handle(), "DELETE FROM secrets WHERE key = ?1");
    st.bind(1, key);
    // Deleting an absent key also ends in SQLITE_DONE, so it is not reported as an error.
    if (st.step() != SQLITE_DONE)
        impl_->setError("secure store: erasing \"" + key +
                        "\" failed: " + sqlite3_errmsg(impl_->sql.handle()));
}

}  // namespace eng
