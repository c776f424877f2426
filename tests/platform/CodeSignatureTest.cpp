/*
 * Exercises bundle and file signing against real folders under a temporary directory. The usual
 * path is to build a small bundle, sign it with a freshly generated key pair, change one thing on
 * disk and compare the status that verification returns. Other tests write the manifest and
 * signature files by hand, so that the signature is correct and the manifest's content or the
 * links on disk must decide the outcome. The rest cover detached signatures over single files and
 * the text form of key seeds.
 */
#include "platform/CodeSignature.h"
#include "support/HostileFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using platform::CodeSignature;
using Status = CodeSignature::Status;

namespace {
// Signing and verification both use this value by default; the row for another identifier passes
// its own to force a mismatch.
const QString identifier = QStringLiteral("com.quorle.veskruzav.mac");

// Replaces the whole content and creates parent folders first, so a test can name a path in a
// folder that does not exist yet. A failed ASSERT leaves just this helper, and the calling test
// carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A small signed bundle: two files, a hidden file, a link inside it and an empty folder.
struct SignedBundle {
    // Declaration order matters: path is computed from dir, so dir must be constructed first. The
    // temporary folder and the bundle in it go away with this object.
    QTemporaryDir dir;
    QString path = dir.filePath("Vesk Redav.app");
    CodeSignature::KeyPair key = CodeSignature::generateKeyPair();

    // Signing comes last because the manifest has to describe what is already on disk. EXPECT is
    // used since ASSERT returns from the function, which a constructor does not allow.
    SignedBundle()
    {
        write(path + "/Contents/Info.plist", "<plist/>");
        write(path + "/Contents/MacOS/Vesk Redav", "program");
        write(path + "/Contents/Resources/.hidden", "hidden");
        QDir().mkpath(path + "/Contents/Library/Empty");
        // The link text is relative to the link's own folder: from Contents/Resources it leads to
        // Contents/Info.plist, which stays inside the bundle.
        QFile::link("../Info.plist", path + "/Contents/Resources/Info.link");
        QString error;
        EXPECT_TRUE(CodeSignature::signBundle(path, identifier, key.secretKey, &error)) << error.toStdString();
    }
    // An empty key stands for this bundle's own key, which lets table rows leave it out. An empty
    // key itself can therefore not be tested through this helper.
    Status verify(const QByteArray& publicKey = {}, const QString& id = identifier) const
    {
        return CodeSignature::verifyBundle(path, id, publicKey.isEmpty() ? key.publicKey : publicKey);
    }
};
} // namespace

TEST(CodeSignature, ASignedBundleVerifiesAndItsManifestListsEveryFileButItself)
{
    SignedBundle b;
    EXPECT_EQ(b.verify(), Status::valid);

    QFile manifest(b.path + "/" + CodeSignature::manifestFile);
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QJsonObject files = QJsonDocument::fromJson(manifest.readAll()).object().value("files").toObject();
    // keys() is sorted, so ".hidden" comes before "Info.link". The empty folder, the manifest and
    // the signature file are absent from the list, yet the bundle verifies.
    EXPECT_EQ(files.keys(), (QStringList{"Contents/Info.plist", "Contents/MacOS/Vesk Redav", "Contents/Resources/.hidden",
                                         "Contents/Resources/Info.link"}));
    // A link is recorded by its text and not by a hash of what it points to, which is how a
    // retargeted link can be told from the original.
    EXPECT_EQ(files.value("Contents/Resources/Info.link").toObject().value("symlink").toString(), "../Info.plist");

    // Signing again over an existing signature gives the same valid result.
    ASSERT_TRUE(CodeSignature::signBundle(b.path, identifier, b.key.secretKey));
    EXPECT_EQ(b.verify(), Status::valid);
}

TEST(CodeSignature, EveryChangeToASignedCopyIsFound)
{
    const auto other = CodeSignature::generateKeyPair();
    struct Case {
        const char* name;
        std::function<void(const QString& bundle)> change;
        Status expected;
        // Empty means the bundle's own key, so a row names a key just where the wrong key is the
        // point.
        QByteArray key = {};
        QString id = identifier;
    };
    const Case cases[] = {
        {"one byte of a file", [](const QString& b) { write(b + "/Contents/MacOS/Vesk Redav", "programme"); }, Status::modified},
        {"a file added", [](const QString& b) { write(b + "/Contents/MacOS/extra", "x"); }, Status::modified},
        {"a hidden file added", [](const QString& b) { write(b + "/Contents/.x", "x"); }, Status::modified},
        {"a file removed", [](const QString& b) { QFile::remove(b + "/Contents/Resources/.hidden"); }, Status::modified},
        {"a file swapped for a link",
         [](const QString& b) {
             // The old file must go first, because QFile::link does not replace an existing path.
             QFile::remove(b + "/Contents/MacOS/Vesk Redav");
             QFile::link("../Info.plist", b + "/Contents/MacOS/Vesk Redav");
         },
         Status::modified},
        {"a link pointed elsewhere",
         [](const QString& b) {
             // The new target also lies inside the bundle, so this row is decided by the changed
             // link text and not by a link leading out.
             QFile::remove(b + "/Contents/Resources/Info.link");
             QFile::link("../MacOS/Vesk Redav", b + "/Contents/Resources/Info.link");
         },
         Status::modified},
        {"a file added inside the signature folder", [](const QString& b) { write(b + "/Contents/_CodeSignature/x", "x"); },
         Status::modified},
        {"the manifest edited",
         [](const QString& b) {
             // The replacement keeps the length and changes a letter's case, so the JSON still
             // parses. The expected status is badSignature and not modified: the signature over
             // the manifest's bytes fails before its entries matter.
             QFile f(b + "/" + CodeSignature::manifestFile);
             f.open(QIODevice::ReadOnly);
             QByteArray bytes = f.readAll();
             f.close();
             write(f.fileName(), bytes.replace("Info.plist", "Info.plisT"));
         },
         Status::badSignature},
        {"the signature removed", [](const QString& b) { QFile::remove(b + "/" + CodeSignature::signatureFile); },
         Status::unsigned_},
        {"nothing, checked with another key", [](const QString&) {}, Status::badSignature, other.publicKey},
        {"nothing, checked with a truncated key", [](const QString&) {}, Status::badSignature, other.publicKey.left(31)},
        {"nothing, required for another identifier", [](const QString&) {}, Status::wrongIdentifier, {}, "com.other.app"},
        {"the bundle removed", [](const QString& b) { QDir(b).removeRecursively(); }, Status::notFound},
        {"the bundle replaced by a link to a valid copy",
         [](const QString& b) {
             // The renamed copy is still validly signed, so a check that followed the link would
             // succeed. The expected notFound shows that the bundle path itself must not be a
             // link.
             QDir().rename(b, b + ".real");
             QFile::link(b + ".real", b);
         },
         Status::notFound},
    };
    // Each row gets a new bundle with a new key pair, so changes do not pile up. The bundle is
    // signed in the constructor, before the change is made.
    for (const Case& c : cases) {
        SignedBundle b;
        c.change(b.path);
        EXPECT_EQ(b.verify(c.key, c.id), c.expected) << c.name;
    }
}

// The signature files of a bundle someone else may write are read as bounded plain files: a FIFO or a
// link to /dev/zero in their place is refused at once.
TEST(CodeSignature, SignatureFilesThatAreNotPlainFilesAreRefusedPromptly)
{
    const struct {
        const char* name;
        const char* file;
        bool fifo; // else a link to /dev/zero
    } cases[] = {{"manifest FIFO", CodeSignature::manifestFile, true},
                 {"manifest link to /dev/zero", CodeSignature::manifestFile, false},
                 {"signature FIFO", CodeSignature::signatureFile, true}};
    for (const auto& c : cases) {
        SignedBundle b;
        const QString path = b.path + "/" + c.file;
        // The signed file has to be removed first, since neither a FIFO nor a link can be created
        // over an existing path.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(c.fifo ? makeFifo(path) : makeLink("/dev/zero", path));
        // Starting from valid, the one value that must not come out, makes the status check fail
        // if verification never assigned a result.
        Status status = Status::valid;
        // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never
        // reaches an end, so a plain open and read would hang here.
        EXPECT_TRUE(returnsPromptly([&] { status = b.verify(); }, {path})) << c.name;
        EXPECT_EQ(status, Status::unsigned_) << c.name;
    }
}

TEST(CodeSignature, SigningRefusesALinkLeadingOutOfTheBundleAndAManifestThatIsNotOne)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath("B.app");
    write(bundle + "/Contents/Info.plist", "x");
    // An absolute target outside the bundle. The error text is checked too, so that a refusal for
    // another reason does not pass.
    QFile::link("/etc/passwd", bundle + "/Contents/outside");
    const auto key = CodeSignature::generateKeyPair();
    QString error;
    EXPECT_FALSE(CodeSignature::signBundle(bundle, identifier, key.secretKey, &error));
    EXPECT_TRUE(error.contains("leads out")) << error.toStdString();

    // A climbing relative link too, and a wrongly sized key.
    QFile::remove(bundle + "/Contents/outside");
    // From Contents, the first ".." reaches B.app and the second the temporary folder, so x lies
    // beside the bundle.
    QFile::link("../../x", bundle + "/Contents/outside");
    EXPECT_FALSE(CodeSignature::signBundle(bundle, identifier, key.secretKey));
    QFile::remove(bundle + "/Contents/outside");
    // With the link gone, the key is the one thing left to refuse. A secret key is the 32-byte
    // seed followed by the public key, so the public key alone is too short.
    EXPECT_FALSE(CodeSignature::signBundle(bundle, identifier, key.publicKey));

    // A validly signed document that is not a manifest.
    const QByteArray notManifest = R"({"identifier":"com.quorle.veskruzav.mac","files":{"Contents/Info.plist":{"sha256":"zz"}}})";
    // Signature and identifier both match here, so verification gets as far as the entries, where
    // "zz" is no SHA-256 in hexadecimal. That separates badManifest from badSignature.
    write(bundle + "/" + CodeSignature::manifestFile, notManifest);
    write(bundle + "/" + CodeSignature::signatureFile, *CodeSignature::signData(notManifest, key.secretKey));
    EXPECT_EQ(CodeSignature::verifyBundle(bundle, identifier, key.publicKey), Status::badManifest);
}

// A link's target is followed through the links it passes, as the file system follows it: a link to
// "." makes ".." after it climb from the link's folder, not from the link.
TEST(CodeSignature, LinksThroughOtherLinksAreJudgedWhereTheyReallyLead)
{
    // In the first row y is Contents itself, so y/.. is B.app and y/../../x lies outside it.
    // Cancelling "y/.." as text would leave ../x, which looks inside. In the row that climbs
    // without leaving, Resources/up is B.app, so z names B.app/x: inside, though no such file
    // exists. A loop leads nowhere and counts as outside.
    const struct {
        const char* name;
        QList<std::pair<const char*, const char*>> links; // path inside Contents, link text
        bool inside;
    } cases[] = {
        {"through a link to its own folder", {{"y", "."}, {"z", "y/../../x"}}, false},
        {"through a chain of links", {{"y", "."}, {"w", "y/y"}, {"z", "w/../../x"}}, false},
        {"through a link to a subfolder", {{"y", "Resources"}, {"z", "y/../Info.plist"}}, true},
        {"a folder link that climbs", {{"Resources/up", "../.."}, {"z", "Resources/up/x"}}, true},
        {"a folder link that climbs too far", {{"Resources/up", "../.."}, {"z", "Resources/up/../x"}}, false},
        {"a loop", {{"y", "y"}, {"z", "y/x"}}, false},
    };
    const auto key = CodeSignature::generateKeyPair();
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString bundle = dir.filePath("B.app");
        write(bundle + "/Contents/Info.plist", "x");
        QDir().mkpath(bundle + "/Contents/Resources");
        // Builds by hand the entries signing would record: a hash for the file, the text for a
        // link. The rows marked inside must verify with them, which shows that the form is
        // accepted and that the other rows fail because of their links.
        QJsonObject files{{"Contents/Info.plist", QJsonObject{{"sha256", QString::fromLatin1(
                              QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex())}}}};
        for (const auto& [path, text] : c.links) {
            ASSERT_TRUE(QFile::link(QString::fromLatin1(text), bundle + "/Contents/" + path)) << c.name;
            files.insert(QStringLiteral("Contents/") + path, QJsonObject{{"symlink", QString::fromLatin1(text)}});
        }
        QString error;
        EXPECT_EQ(CodeSignature::signBundle(bundle, identifier, key.secretKey, &error), c.inside) << c.name;
        EXPECT_EQ(error.contains("leads out"), !c.inside) << c.name << ": " << error.toStdString();

        // A manifest signed with the key that lists the links does not make them valid either.
        const QByteArray manifest = QJsonDocument(QJsonObject{{"identifier", identifier}, {"files", files}})
                                        .toJson(QJsonDocument::Compact);
        // Overwrites what signBundle wrote in the rows it accepted, and supplies a signed manifest
        // in those it refused.
        write(bundle + "/" + CodeSignature::manifestFile, manifest);
        write(bundle + "/" + CodeSignature::signatureFile, *CodeSignature::signData(manifest, key.secretKey));
        // For links that lead out, any status but valid will do.
        EXPECT_EQ(CodeSignature::verifyBundle(bundle, identifier, key.publicKey) == Status::valid, c.inside) << c.name;
    }
}

TEST(CodeSignature, FileSignaturesCheckTheWholeFileWithTheRightKey)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("update.tar.gz");
    // That is 3,145,745 bytes. The last byte differs from the rest and is the one changed later,
    // so a check that stopped before the end of the file would miss the change.
    QByteArray bytes(3 * 1024 * 1024 + 17, 'a'); // more than one read
    bytes[bytes.size() - 1] = 'z';
    write(file, bytes);
    const auto key = CodeSignature::generateKeyPair();
    const auto signature = CodeSignature::signFile(file, key.secretKey);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->size(), CodeSignature::signatureSize);
    EXPECT_TRUE(CodeSignature::verifyFile(file, *signature, key.publicKey));
    // File and in-memory checks accept the same signature, so both cover exactly the file's bytes.
    EXPECT_TRUE(CodeSignature::verifyData(bytes, *signature, key.publicKey));

    EXPECT_FALSE(CodeSignature::verifyFile(file, *signature, CodeSignature::generateKeyPair().publicKey));
    EXPECT_FALSE(CodeSignature::verifyFile(file, signature->left(63), key.publicKey));
    EXPECT_FALSE(CodeSignature::verifyFile(dir.filePath("missing"), *signature, key.publicKey));
    // Content alone changes, and only in its last byte; the length, signature and key stay as they
    // were.
    bytes[bytes.size() - 1] = 'y';
    write(file, bytes);
    EXPECT_FALSE(CodeSignature::verifyFile(file, *signature, key.publicKey));
}

TEST(CodeSignature, KeyFilesHoldTheSeedAsHexadecimalText)
{
    const QByteArray seedText = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    // Surrounding spaces and the newline are ignored, so a key file may end in a line break.
    const auto seed = CodeSignature::seedFromText("  " + seedText + "\n");
    ASSERT_TRUE(seed);
    const auto pair = CodeSignature::keyPairFromSeed(*seed);
    ASSERT_TRUE(pair);
    // The secret key is the seed followed by the public key; the wrongly sized key in the signing
    // test relies on this layout.
    EXPECT_EQ(pair->secretKey.left(32), *seed);
    EXPECT_EQ(pair->secretKey.mid(32), pair->publicKey);
    EXPECT_EQ(CodeSignature::keyPairFromSeed(*seed)->publicKey, pair->publicKey); // the same key every time

    // 64 digits make 32 bytes. The bad texts have 62 digits, 66 digits, a letter that is no
    // hexadecimal digit, and nothing at all.
    for (const QByteArray& bad : {seedText.left(62), seedText + "00", QByteArray(seedText).replace('a', 'g'), QByteArray()})
        EXPECT_FALSE(CodeSignature::seedFromText(bad)) << bad.constData();
    EXPECT_FALSE(CodeSignature::keyPairFromSeed(QByteArray(31, 'x')));
}
