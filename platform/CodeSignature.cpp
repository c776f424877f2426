/*
 * Signs and checks byte arrays, single files and whole folder bundles with Ed25519 signatures from
 * libsodium. The data, document and file functions go through one pair of stream helpers, which
 * take a feed that hands over the bytes, so memory and disk input share the same key checks and
 * the same signature scheme. For a bundle, the tree is walked, file hashes and link texts go into
 * a JSON manifest, and only the manifest's bytes are signed. Verification runs the other way: the
 * signature is checked first, then the manifest is parsed, and last its list is compared with a
 * fresh walk of the folder. Failures come back as a status, false or an empty result, with an
 * optional text for the caller.
 */
#include "platform/CodeSignature.h"

#include "platform/BoundedFile.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>

#include <cctype>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Files are signed and verified in pieces of this size (1 MiB), so memory use does not grow with
// the file.
constexpr qint64 readChunk = 1 << 20;
// A manifest names every file of the bundle with its hash, about 100 bytes each.
constexpr qint64 manifestLimit = 16 << 20;

// Called before the libsodium calls in this code that make keys, sign or verify; a new function
// that uses the library needs it too.
void ensureSodium()
{
    // A function-local static is initialised once, even when several threads arrive together.
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        qFatal("libsodium could not be initialised");
}

// What the manifest records of one entry: the SHA-256 of a file's bytes (hex) or a link's target text.
struct Entry {
    // `other` is the default and stands for whatever cannot be signed: signBundle refuses it, and
    // verifyBundle never builds a listed entry of this kind, so it cannot match there.
    enum class Kind { file, symlink, other } kind = Kind::other;
    QString value;
};

// Gives the link's own text, unresolved, or nullopt when the path is no link or cannot be read.
std::optional<QString> readLinkText(const QString& path)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    // readlink cuts a long target short without reporting it, so a completely filled buffer may
    // hold only part of the text and counts as a failure. The longest target accepted is 4095
    // bytes.
    if (n < 0 || n >= buffer.size())
        return std::nullopt;
    // readlink writes no terminating zero; the returned length is the only mark of where the text
    // ends.
    buffer.truncate(int(n));
    return QFile::decodeName(buffer);
}

std::optional<QString> sha256Hex(const QString& path)
{
    // Only a plain file is hashed: a FIFO or a device put in a file's place after the walk is refused
    // without blocking, and a link is not followed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        return std::nullopt;
    QFile file;
    // The type is checked on the open descriptor, not on the path, so the object that was checked
    // is the one that gets read. Once QFile has opened the descriptor it owns it and closes it;
    // before that, closing is up to this function.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads to the end of the file and returns false if it could not, so a partly read
    // file yields no hash.
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

// How many links one link's target may pass through before it counts as a loop.
constexpr int maxLinksFollowed = 40;

// Follows link text from the folder `where` (the names inside the bundle, outermost first) component by
// component, as the file system would: a component that is itself a link inside the bundle continues
// from where that link leads, so ".." after a link to "." climbs from the link's folder. False as soon
// as a step leaves the bundle, for a target from the root, and for a chain of links too long to end.
bool followStaysInside(const QString& bundle, QStringList& where, const QString& text, int& linksLeft)
{
    // The counter is shared by reference through the whole recursion and drops once per link text,
    // the first target included: starting from 40, the fortieth text brings it to 0 and is still
    // followed, the forty-first is refused. Two links that point at each other therefore end in
    // false rather than in endless recursion.
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || --linksLeft < 0)
        return false;
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // An empty `where` is the bundle's root, so one more step up would leave it. For a
            // link in folder "a", the target "../b/f" goes [a], [], [b], [b, f] and passes, while
            // "../../f" fails at its second "..".
            if (where.isEmpty())
                return false;
            where.removeLast();
            continue;
        }
        where.append(part);
        // Only the link's text is read (readlink does not follow it); anything else ends the chain.
        const QString step = bundle + QLatin1Char('/') + where.join(QLatin1Char('/'));
        if (const std::optional<QString> inner = readLinkText(step)) {
            where.removeLast();
            // The link's name was taken off first because its text is relative to the folder that
            // holds it. Afterwards `where` holds the place the link leads to, and the remaining
            // parts of the outer text go on from there.
            if (!followStaysInside(bundle, where, *inner, linksLeft))
                return false;
        }
    }
    return true;
}

// Sets up the walk in followStaysInside: the link's folder, relative to the bundle, becomes the
// starting list of names. For the link "lib/x/l" that is [lib, x]; for a link directly in the
// bundle relativeFilePath gives ".", which becomes the empty list.
bool linkStaysInside(const QString& bundle, const QString& linkPath, const QString& target)
{
    const QString linkFolder = QFileInfo(linkPath).path();
    if (!isPathInside(linkFolder, bundle))
        return false;
    const QString folder = QDir(bundle).relativeFilePath(linkFolder);
    QStringList where = folder == QLatin1String(".") ? QStringList() : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int linksLeft = maxLinksFollowed;
    return followStaysInside(QDir::cleanPath(bundle), where, target, linksLeft);
}

// Every file, link and other non-folder entry of the bundle by its path inside it, except the manifest and
// its signature. Files are listed without their hash (computed only where needed). Links are not followed.
QMap<QString, Entry> walk(const QString& bundle)
{
    // The map sorts by relative path, so the result does not depend on the order in which folders
    // are visited.
    QMap<QString, Entry> found;
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString relativeDir = pending.takeLast();
        const QDir dir(relativeDir.isEmpty() ? bundle : bundle + QLatin1Char('/') + relativeDir);
        // Hidden and System are needed for a complete list: without them dot files, sockets, FIFOs
        // and dangling links would be left out and could never be reported.
        const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name);
        for (const QFileInfo& info : entries) {
            const QString relative = relativeDir.isEmpty() ? info.fileName() : relativeDir + QLatin1Char('/') + info.fileName();
            // The whole relative path is compared, so a file of the same name in another folder is
            // still listed. Leaving these two out lets a bundle be signed again, and keeps
            // verification from reporting them as added.
            if (relative == QLatin1String(CodeSignature::manifestFile)
                || relative == QLatin1String(CodeSignature::signatureFile))
                continue;
            // This test has to come first: isDir and isFile look at a link's target, so a link to
            // a folder would otherwise be walked into.
            if (info.isSymLink()) {
                const auto target = readLinkText(info.filePath());
                found.insert(relative, {target ? Entry::Kind::symlink : Entry::Kind::other, target.value_or(QString())});
            } else if (info.isDir()) {
                // A folder is queued, not recorded; the result holds only what folders contain.
                pending.append(relative);
            } else if (info.isFile()) {
                found.insert(relative, {Entry::Kind::file, {}});
            } else {
                found.insert(relative, {Entry::Kind::other, {}});
            }
        }
    }
    return found;
}

// lstat does not follow a link, so a link to a folder is refused. That needs a path without a
// trailing slash, which would make the system resolve the link; both callers pass the path through
// QDir::cleanPath first.
bool isBundleFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only lower-case digits pass, because sha256Hex produces lower case and verifyBundle compares the
// two texts exactly.
bool isHex64(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// Lets callers pass null when they do not want the message.
void setText(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

} // namespace

CodeSignature::KeyPair CodeSignature::generateKeyPair()
{
    ensureSodium();
    // The buffers start uninitialised because libsodium fills them completely. It gets bare
    // pointers without lengths, so the size constants must equal the library's own.
    KeyPair pair{QByteArray(publicKeySize, Qt::Uninitialized), QByteArray(secretKeySize, Qt::Uninitialized)};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

// The same seed gives the same pair every time, so the seed alone is enough to restore the key. A
// seed of another length gives nullopt, since libsodium would read a fixed number of bytes
// regardless.
std::optional<CodeSignature::KeyPair> CodeSignature::keyPairFromSeed(const QByteArray& seed)
{
    if (seed.size() != seedSize)
        return std::nullopt;
    ensureSodium();
    KeyPair pair{QByteArray(publicKeySize, Qt::Uninitialized), QByteArray(secretKeySize, Qt::Uninitialized)};
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                             reinterpret_cast<unsigned char*>(pair.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return pair;
}

// Reads a seed written as hex, two digits per byte in either case, with white space allowed around
// it but not within.
std::optional<QByteArray> CodeSignature::seedFromText(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    if (trimmed.size() != seedSize * 2)
        return std::nullopt;
    // The digits are checked here because QByteArray::fromHex skips invalid characters instead of
    // failing, which would give a shorter seed. The cast matters too: isxdigit is undefined for
    // negative char values.
    for (const char c : trimmed) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return QByteArray::fromHex(trimmed);
}

namespace {

// Ed25519ph over the bytes `feed` hands to the state.
template <typename Feed>
std::optional<QByteArray> signStream(const QByteArray& secretKey, Feed feed)
{
    // libsodium takes the key as a pointer without a length, so a shorter key would be read past
    // its end.
    if (secretKey.size() != CodeSignature::secretKeySize)
        return std::nullopt;
    ensureSodium();
    crypto_sign_state state;
    crypto_sign_init(&state);
    // A feed that returns false has handed over incomplete input; giving up here keeps a signature
    // from being made over part of a file.
    if (!feed(state))
        return std::nullopt;
    QByteArray signature(CodeSignature::signatureSize, Qt::Uninitialized);
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature;
}

// The counterpart of signStream, with the same init, feed and final steps. Only the bytes count,
// not how they are split into updates, so a signature from signFile also checks with verifyData
// over the same contents. Wrong sizes and a failed feed return false, just as a wrong signature
// does.
template <typename Feed>
bool verifyStream(const QByteArray& signature, const QByteArray& publicKey, Feed feed)
{
    if (signature.size() != CodeSignature::signatureSize || publicKey.size() != CodeSignature::publicKeySize)
        return false;
    ensureSodium();
    crypto_sign_state state;
    crypto_sign_init(&state);
    if (!feed(state))
        return false;
    QByteArray copy = signature; // the final check takes a non-const pointer
    return crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(copy.data()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()))
        == 0;
}

// The lambda holds a reference, so it must not outlive `data`; callers use it up within the call
// that creates it.
auto dataFeed(const QByteArray& data)
{
    return [&data](crypto_sign_state& state) {
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()));
        return true;
    };
}

// Unlike dataFeed, this keeps its own copy of the path and opens the file only when the feed runs.
// A file of 2.5 MiB is handed over as 1, 1 and 0.5 MiB.
auto fileFeed(const QString& path)
{
    return [path](crypto_sign_state& state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(readChunk);
            if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
                return false;
            crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()), quint64(chunk.size()));
        }
        // The loop can also end because of a read error, so the error state decides whether the
        // whole file was seen.
        return file.error() == QFileDevice::NoError;
    };
}

} // namespace

std::optional<QByteArray> CodeSignature::signData(const QByteArray& data, const QByteArray& secretKey)
{
    return signStream(secretKey, dataFeed(data));
}

bool CodeSignature::verifyData(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    return verifyStream(signature, publicKey, dataFeed(data));
}

// Packs a document and its signature into one JSON object that openSignedDocument unpacks. Base64
// carries the exact signed bytes through JSON unchanged. The result is empty when signing fails,
// as with a key of the wrong size.
QByteArray CodeSignature::signedDocumentEnvelope(const QByteArray& document, const QByteArray& secretKey)
{
    const std::optional<QByteArray> signature = signData(document, secretKey);
    if (!signature)
        return {};
    const QJsonObject envelope{{QStringLiteral("document"), QString::fromLatin1(document.toBase64())},
                               {QStringLiteral("signature"), QString::fromLatin1(signature->toBase64())}};
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

// Returns the document's bytes only after their signature has checked. Callers should work with
// this result rather than decode the envelope themselves, as it is exactly what was verified.
std::optional<QByteArray> CodeSignature::openSignedDocument(const QByteArray& envelope, const QByteArray& publicKey,
                                                            QString* error)
{
    const QJsonDocument json = QJsonDocument::fromJson(envelope);
    const QJsonValue document = json.object().value(QStringLiteral("document"));
    const QJsonValue signature = json.object().value(QStringLiteral("signature"));
    // Input that is not JSON gives an empty object whose values are undefined, so this one test
    // covers broken JSON, an array at the top and absent or mistyped fields.
    if (!json.isObject() || !document.isString() || !signature.isString()) {
        setText(error, QStringLiteral("it is no signed document"));
        return std::nullopt;
    }
    // By default Qt's decoder skips invalid characters; with this option damaged text is an error.
    const auto bytes = QByteArray::fromBase64Encoding(document.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    const auto signatureBytes = QByteArray::fromBase64Encoding(signature.toString().toLatin1(),
                                                               QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || !signatureBytes || (*signatureBytes).size() != signatureSize) {
        setText(error, QStringLiteral("its document or signature is not in base64"));
        return std::nullopt;
    }
    if (!verifyData(*bytes, *signatureBytes, publicKey)) {
        setText(error, QStringLiteral("its signature does not check"));
        return std::nullopt;
    }
    return *bytes;
}

std::optional<QByteArray> CodeSignature::signFile(const QString& path, const QByteArray& secretKey)
{
    return signStream(secretKey, fileFeed(path));
}

bool CodeSignature::verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey)
{
    return verifyStream(signature, publicKey, fileFeed(path));
}

// Works in two phases: everything is walked, hashed and signed in memory first, and only then is
// anything written. An unreadable file, a link that leads out or an unsupported entry therefore
// leaves the bundle untouched.
bool CodeSignature::signBundle(const QString& bundlePath, const QString& identifier, const QByteArray& secretKey,
                               QString* error)
{
    const QString bundle = QDir::cleanPath(QDir(bundlePath).absolutePath());
    if (!isBundleFolder(bundle)) {
        setText(error, QStringLiteral("%1 is not a folder").arg(bundle));
        return false;
    }
    if (secretKey.size() != secretKeySize) {
        setText(error, QStringLiteral("the signing key is not an Ed25519 secret key"));
        return false;
    }
    QJsonObject files;
    const auto entries = walk(bundle);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString path = bundle + QLatin1Char('/') + it.key();
        switch (it->kind) {
        case Entry::Kind::file: {
            const auto hash = sha256Hex(path);
            if (!hash) {
                setText(error, QStringLiteral("cannot read %1").arg(path));
                return false;
            }
            files.insert(it.key(), QJsonObject{{QStringLiteral("sha256"), *hash}});
            break;
        }
        case Entry::Kind::symlink:
            if (!linkStaysInside(bundle, path, it->value)) {
                setText(error, QStringLiteral("the link %1 leads out of the bundle").arg(path));
                return false;
            }
            // A link is recorded by its text, not by its target's contents; a target inside the
            // bundle has an entry of its own if it is a file.
            files.insert(it.key(), QJsonObject{{QStringLiteral("symlink"), it->value}});
            break;
        case Entry::Kind::other:
            setText(error, QStringLiteral("%1 is neither a file, a folder nor a link").arg(path));
            return false;
        }
    }
    // QJsonObject keeps its keys sorted, so the same contents and identifier give the same
    // manifest bytes. The signature covers these bytes, not the JSON's meaning: reformatting the
    // stored file would break it.
    const QByteArray manifest = QJsonDocument(QJsonObject{{QStringLiteral("identifier"), identifier},
                                                          {QStringLiteral("files"), files}})
                                    .toJson(QJsonDocument::Compact);
    const auto signature = signData(manifest, secretKey);
    if (!signature) {
        setText(error, QStringLiteral("signing failed"));
        return false;
    }
    // The result is not looked at here; if the folder could not be made, opening the output below
    // fails and is reported.
    QDir().mkpath(bundle + QLatin1Char('/') + QString::fromLatin1(folder));
    // QSaveFile writes to a temporary file and puts it in place on commit, so neither file is ever
    // left half written. The two are replaced one after the other: if the second fails, the new
    // manifest stands beside the old signature, or none, and verifyBundle will not accept it.
    for (const auto& [name, bytes] : {std::pair{manifestFile, manifest}, std::pair{signatureFile, *signature}}) {
        QSaveFile out(bundle + QLatin1Char('/') + QString::fromLatin1(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            setText(error, QStringLiteral("cannot write %1").arg(out.fileName()));
            return false;
        }
    }
    return true;
}

// The checks run from the outside in and stop at the first failure, so the status names the
// earliest problem. `detail` is set only on failure; on success it keeps what it held.
CodeSignature::Status CodeSignature::verifyBundle(const QString& bundlePath, const QString& identifier,
                                                  const QByteArray& publicKey, QString* detail)
{
    const QString bundle = QDir::cleanPath(QDir(bundlePath).absolutePath());
    if (!isBundleFolder(bundle)) {
        setText(detail, QStringLiteral("no bundle at %1").arg(bundle));
        return Status::notFound;
    }
    // Both are read as bounded plain files, never through a link: the bundle may be another user's.
    const auto manifestIn = bounded::read(bundle + QLatin1Char('/') + QString::fromLatin1(manifestFile),
                                          {manifestLimit, {}});
    // verifyData demands exactly signatureSize bytes, so nothing larger needs to be read.
    const auto signatureIn = bounded::read(bundle + QLatin1Char('/') + QString::fromLatin1(signatureFile),
                                           {signatureSize + 1, {}});
    // One of the two without the other counts as unsigned as well.
    if (!manifestIn || !signatureIn) {
        setText(detail, QStringLiteral("no code signature"));
        return Status::unsigned_;
    }
    const QByteArray& manifest = *manifestIn;
    if (!verifyData(manifest, *signatureIn, publicKey)) {
        setText(detail, QStringLiteral("the signature does not match"));
        return Status::badSignature;
    }

    // Parsing comes after the signature check, so only content signed with the matching key gets
    // this far. Unreadable JSON becomes an empty object and fails the next test.
    const QJsonObject root = QJsonDocument::fromJson(manifest).object();
    const QJsonValue files = root.value(QStringLiteral("files"));
    if (!root.value(QStringLiteral("identifier")).isString() || !files.isObject()) {
        setText(detail, QStringLiteral("the manifest cannot be read"));
        return Status::badManifest;
    }
    // A signature can be perfectly good yet belong to another bundle signed with the same key; the
    // identifier tells them apart.
    if (root.value(QStringLiteral("identifier")).toString() != identifier) {
        setText(detail, QStringLiteral("signed for %1").arg(root.value(QStringLiteral("identifier")).toString()));
        return Status::wrongIdentifier;
    }

    QMap<QString, Entry> listed;
    const QJsonObject fileList = files.toObject();
    for (auto it = fileList.begin(); it != fileList.end(); ++it) {
        // A value that is not an object turns into an empty one here, matches neither form below
        // and makes the manifest bad.
        const QJsonObject item = it.value().toObject();
        if (item.value(QStringLiteral("sha256")).isString() && isHex64(item.value(QStringLiteral("sha256")).toString()))
            listed.insert(it.key(), {Entry::Kind::file, item.value(QStringLiteral("sha256")).toString()});
        else if (item.value(QStringLiteral("symlink")).isString())
            listed.insert(it.key(), {Entry::Kind::symlink, item.value(QStringLiteral("symlink")).toString()});
        else {
            setText(detail, QStringLiteral("the manifest cannot be read"));
            return Status::badManifest;
        }
    }

    // The comparison needs both directions. This pass finds entries that the manifest does not
    // list, without hashing anything; the next finds listed entries that are absent or differ.
    const auto present = walk(bundle);
    for (auto it = present.begin(); it != present.end(); ++it) {
        if (!listed.contains(it.key())) {
            setText(detail, QStringLiteral("added: %1").arg(it.key()));
            return Status::modified;
        }
    }
    for (auto it = listed.begin(); it != listed.end(); ++it) {
        const auto found = present.constFind(it.key());
        const QString path = bundle + QLatin1Char('/') + it.key();
        // `found` may be read only when it is not the end iterator; the order of the && terms
        // ensures that, and the later tests run only while `same` is true. A file replaced by a
        // link of the same name already differs in kind.
        bool same = found != present.cend() && found->kind == it->kind;
        // Hashing is left until here, so only listed files that are present as files are read. A
        // file that cannot be read gives nullopt, which equals no hash, and so counts as modified.
        if (same && it->kind == Entry::Kind::file)
            same = sha256Hex(path) == it->value;
        else if (same)
            same = found->value == it->value && linkStaysInside(bundle, path, found->value);
        if (!same) {
            setText(detail, QStringLiteral("%1: %2").arg(found == present.cend() ? QStringLiteral("missing")
                                                                                  : QStringLiteral("modified"),
                                                       it.key()));
            return Status::modified;
        }
    }
    return Status::valid;
}

} // namespace platform
