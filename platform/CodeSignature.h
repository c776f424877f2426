#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The code signature of a bundle folder, and Ed25519 signatures of single files (update archives).
//
// The build writes a manifest of each bundle, "Contents/_CodeSignature/CodeResources": a compact JSON
// document {"identifier": <bundle identifier>, "files": {<path inside the bundle>: {"sha256": <hex>} or
// {"symlink": <target>}}} listing every file and symbolic link of the bundle but itself, and beside it
// "CodeSignature", the Ed25519 signature of the manifest's bytes (64 bytes), likewise not listed. A copy of the bundle is valid when that signature checks with the
// public key the verifier holds, the manifest names the required identifier, and the copy holds
// exactly the listed files and links with the listed contents. Empty folders are not listed. A link
// must stay inside the bundle, judged where it really leads: its target is followed component by
// component through the bundle's other links (a chain of more than 40 counts as leading out).
//
// Signatures are Ed25519ph (the pre-hashed form), so a large file is signed and checked while it is
// read, never held in memory whole.
//
// Qt Core and libsodium only: the root daemon checks its stashed copy with it too.
class CodeSignature {
public:
    static constexpr const char* folder = "Contents/_CodeSignature";
    static constexpr const char* manifestFile = "Contents/_CodeSignature/CodeResources";
    static constexpr const char* signatureFile = "Contents/_CodeSignature/CodeSignature";
    static constexpr int publicKeySize = 32;
    static constexpr int secretKeySize = 64;
    static constexpr int seedSize = 32;
    static constexpr int signatureSize = 64;

    enum class Status {
        valid,
        notFound,        // nothing at the path, or a link instead of a folder
        unsigned_,       // no manifest or no signature
        badSignature,    // the signature does not match the manifest with this key
        badManifest,     // signed, but not a manifest this verifier reads
        wrongIdentifier, // signed for another bundle identifier
        modified,        // a listed file differs, is missing, or an unlisted one was added
    };

    struct KeyPair {
        QByteArray publicKey; // 32 bytes
        QByteArray secretKey; // 64 bytes (the seed followed by the public key)
    };

    // A fresh random key pair.
    static KeyPair generateKeyPair();
    // The key pair of a 32-byte seed; nothing for a seed of another size.
    static std::optional<KeyPair> keyPairFromSeed(const QByteArray& seed);
    // The text form of a seed kept in a key file: 64 hexadecimal digits; surrounding white space is
    // ignored. Nothing when the text is not that.
    static std::optional<QByteArray> seedFromText(const QByteArray& text);

    static std::optional<QByteArray> signData(const QByteArray& data, const QByteArray& secretKey);
    static bool verifyData(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
    // The file is read in pieces. Nothing when it cannot be read or the key is not a secret key.
    static std::optional<QByteArray> signFile(const QString& path, const QByteArray& secretKey);
    static bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey);

    // A document signed as a whole (the remote configuration), carried as compact JSON:
    // {"document": <base64 of the document's bytes>, "signature": <base64 of their signature>}. The
    // signature is over the exact bytes, so a signFile() of the document's file gives the same one.
    // Empty when the key is not a secret key.
    static QByteArray signedDocumentEnvelope(const QByteArray& document, const QByteArray& secretKey);
    // The document's bytes when `envelope` is one as above and its signature checks with `publicKey`;
    // otherwise nothing, with the reason in *error.
    static std::optional<QByteArray> openSignedDocument(const QByteArray& envelope, const QByteArray& publicKey,
                                                        QString* error = nullptr);

    // Writes the manifest and its signature into the bundle (replacing earlier ones). False, with the
    // reason in *error, when a file cannot be read, a link leads out of the bundle or the key is wrong.
    static bool signBundle(const QString& bundlePath, const QString& identifier, const QByteArray& secretKey,
                           QString* error = nullptr);
    // Checks a copy of a bundle as described above; *detail names the first difference found.
    static Status verifyBundle(const QString& bundlePath, const QString& identifier, const QByteArray& publicKey,
                               QString* detail = nullptr);
};

// The public key of the build's signing key, compiled into the programs that check bundles and update
// archives. Defined by the build (the vesk_signing_key library), not by vesk_platform_core.
QByteArray builtInSigningPublicKey();

} // namespace platform
