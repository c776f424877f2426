// The build's signing tool.
//
//   vesk-codesign keygen <key file> <source file>
//       Makes a development signing key in <key file> when none is there (the seed as 64 hexadecimal
//       digits, readable by its owner only), and writes <source file> (C++) with the key's public half as
//       platform::builtInSigningPublicKey(). The source is rewritten only when its text changes.
//   vesk-codesign sign <key file> <identifier> <bundle>
//       Writes the bundle's manifest and signature.
//   vesk-codesign sign-file <key file> <file>
//       Prints the file's signature in base64 (the "signature" of an update archive in the feed).
//   vesk-codesign sign-document <key file> <file>
//       Prints the file's bytes in a signed envelope (the remote configuration as its server serves it).

#include "platform/CodeSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

using platform::CodeSignature;

namespace {

int fail(const QString& message)
{
    QTextStream(stderr) << "vesk-codesign: " << message << '\n';
    return 1;
}

std::optional<CodeSignature::KeyPair> readKey(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the key file %1").arg(path);
        return std::nullopt;
    }
    const auto seed = CodeSignature::seedFromText(file.readAll());
    if (!seed) {
        *error = QStringLiteral("%1 does not hold a key (64 hexadecimal digits)").arg(path);
        return std::nullopt;
    }
    return CodeSignature::keyPairFromSeed(*seed);
}

int keygen(const QString& keyPath, const QString& sourcePath)
{
    if (!QFileInfo::exists(keyPath)) {
        const auto pair = CodeSignature::generateKeyPair();
        QDir().mkpath(QFileInfo(keyPath).absolutePath());
        QSaveFile out(keyPath);
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write %1").arg(keyPath));
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(pair.secretKey.left(CodeSignature::seedSize).toHex() + '\n');
        if (!out.commit())
            return fail(QStringLiteral("cannot write %1").arg(keyPath));
    }
    QString error;
    const auto pair = readKey(keyPath, &error);
    if (!pair)
        return fail(error);

    QString bytes;
    for (const char c : pair->publicKey)
        bytes += QStringLiteral("'\\x%1', ").arg(uint(static_cast<unsigned char>(c)), 2, 16, QLatin1Char('0'));
    const QByteArray source = QStringLiteral(
        "// Written by the build's signing tool: the public half of the signing key.\n"
        "#include \"platform/CodeSignature.h\"\n\n"
        "QByteArray platform::builtInSigningPublicKey()\n"
        "{\n"
        "    static const char key[] = {%1};\n"
        "    return QByteArray(key, sizeof key);\n"
        "}\n").arg(bytes.trimmed()).toUtf8();
    QFile existing(sourcePath);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == source)
        return 0;
    existing.close();
    QDir().mkpath(QFileInfo(sourcePath).absolutePath());
    QSaveFile out(sourcePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size() || !out.commit())
        return fail(QStringLiteral("cannot write %1").arg(sourcePath));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString verb = args.value(0);
    if (verb == QLatin1String("keygen") && args.size() == 3)
        return keygen(args[1], args[2]);

    QString error;
    if (verb == QLatin1String("sign") && args.size() == 4) {
        const auto pair = readKey(args[1], &error);
        if (!pair)
            return fail(error);
        if (!CodeSignature::signBundle(args[3], args[2], pair->secretKey, &error))
            return fail(error);
        return 0;
    }
    if (verb == QLatin1String("sign-file") && args.size() == 3) {
        const auto pair = readKey(args[1], &error);
        if (!pair)
            return fail(error);
        const auto signature = CodeSignature::signFile(args[2], pair->secretKey);
        if (!signature)
            return fail(QStringLiteral("cannot read %1").arg(args[2]));
        std::fputs((signature->toBase64() + '\n').constData(), stdout);
        return 0;
    }
    if (verb == QLatin1String("sign-document") && args.size() == 3) {
        const auto pair = readKey(args[1], &error);
        if (!pair)
            return fail(error);
        QFile file(args[2]);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(args[2]));
        const QByteArray envelope = CodeSignature::signedDocumentEnvelope(file.readAll(), pair->secretKey);
        if (envelope.isEmpty())
            return fail(QStringLiteral("signing failed"));
        std::fputs((envelope + '\n').constData(), stdout);
        return 0;
    }
    return fail(QStringLiteral("usage: vesk-codesign keygen <key file> <source file> | sign <key file> <identifier> "
                               "<bundle> | sign-file <key file> <file> | sign-document <key file> <file>"));
}
