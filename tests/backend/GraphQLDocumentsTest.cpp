/*
 * Hands GraphQL documents to a Python parser in a child process and checks its verdict. One test
 * feeds it good and broken samples to show that it can tell them apart; the other runs the
 * client's full list of documents through it. Both require that the parser really ran before they
 * trust a rejection.
 */
#include "backend/GraphQLClient.h"
#include "backend/VeskIdGraphQLQueries.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every document the client sends goes through a real GraphQL parser: the python3-graphql-core package
// that scripts/install-deps installs, run as its own process over a file holding the document.
namespace {

struct Parsed {
    bool ran = false; // the parser started and ended on its own
    // Implies ran, so a parser that could not start does not count as accepting.
    bool accepted = false;
    QString output;
};

QString python()
{
    // The system's interpreter first: the package lives beside it.
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

// Returns a default Parsed, with ran false, if the file cannot be written or the process does not
// finish.
Parsed parseDocument(const QString& document)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("document.graphql"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toUtf8()) != document.toUtf8().size())
        return {};
    // Closing flushes the text to disk before the other process opens the file.
    file.close();

    QProcess parser;
    // Python writes its traceback to stderr; merging it lets the module check below see it.
    parser.setProcessChannelMode(QProcess::MergedChannels);
    parser.start(python(), {QStringLiteral("-c"),
                            QStringLiteral("import graphql, sys; graphql.parse(open(sys.argv[1]).read())"), path});
    // Also false when the process could not be started.
    if (!parser.waitForFinished(30000)) {
        parser.kill();
        parser.waitForFinished();
        return {};
    }
    Parsed parsed;
    parsed.output = QString::fromUtf8(parser.readAll());
    // A missing module ends Python normally with a non-zero code, just like a syntax error, so the
    // output has to tell the two apart.
    parsed.ran = parser.exitStatus() == QProcess::NormalExit && !parsed.output.contains(QLatin1String("ModuleNotFoundError"));
    parsed.accepted = parsed.ran && parser.exitCode() == 0;
    return parsed;
}

} // namespace

TEST(GraphQLDocuments, TheParserTellsDocumentsFromBrokenOnes)
{
    ASSERT_FALSE(python().isEmpty()) << "python3 is missing: run scripts/install-deps";
    const struct {
        const char* document;
        bool valid;
    } cases[] = {
        {"query Ping { ping }", true},
        {"mutation Drop($id: ID!) {\n  drop(id: $id)\n}", true},
        {"query Ping { ping", false},
        {"mutation Drop($id: ID!) { drop(id: $id) }}", false},
        {"mutation Drop(id: ID!) { drop(id: $id) }", false},
        {"query { me { id, } ", false},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parseDocument(QString::fromUtf8(c.document));
        ASSERT_TRUE(parsed.ran) << "the GraphQL parser did not run (scripts/install-deps installs it): "
                                << parsed.output.toStdString();
        EXPECT_EQ(parsed.accepted, c.valid) << c.document << "\n" << parsed.output.toStdString();
    }
}

TEST(GraphQLDocuments, EveryDocumentTheClientSendsParses)
{
    const QStringList documents = VeskIdGraphQLQueries::all();
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(documents.isEmpty());
    for (const QString& document : documents) {
        SCOPED_TRACE(GraphQLClient::operationName(document).toStdString());
        const Parsed parsed = parseDocument(document);
        ASSERT_TRUE(parsed.ran) << parsed.output.toStdString();
        EXPECT_TRUE(parsed.accepted) << document.toStdString() << "\n" << parsed.output.toStdString();
    }
}
