/*
 * Checks how a GraphQL reply body is decoded and how the errors of that path are put into words.
 * Bodies go through a local helper that turns a thrown JsonDecodingError into an empty optional,
 * so a table can state for each body just whether it decodes. The payload type is a small record
 * whose fromJson returns a value or fills in an error text. The other tests look at single members
 * of a decoded envelope and at the text a user would read for an error.
 */
#include "backend/GraphQLError.h"
#include "backend/GraphQLResponse.h"
#include "backend/JsonDecodingError.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    QString name;
    // An object with a string name is accepted and anything else gives nothing. The body with
    // "nom" instead of "name" fails here, and the envelope is then expected to fail as a whole
    // rather than read as having no data.
    static std::optional<Item> fromJson(const QJsonValue& value, QString* error)
    {
        if (!value.isObject() || !value.toObject().value(QStringLiteral("name")).isString()) {
            // The error target may be null, so it is tested before it is written.
            if (error)
                *error = QStringLiteral("no name");
            return std::nullopt;
        }
        return Item{value.toObject().value(QStringLiteral("name")).toString()};
    }
};

// Decodes the envelope; nothing when it throws JsonDecodingError.
std::optional<GraphQLResponse<Item>> decode(const char* body)
{
    try {
        return GraphQLResponse<Item>::decode(QByteArray(body));
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

} // namespace

TEST(GraphQLEnvelope, DecodesAllOrNothing)
{
    // One bad member fails the whole envelope: the row with good data and an error entry that
    // lacks a message gives nothing, not the data alone.
    const struct {
        const char* body;
        bool decodes;
    } cases[] = {
        {R"({"data":null})", true},
        {R"({})", true},
        {R"({"data":{"name":"a"},"errors":[]})", true},
        {R"({"errors":[{"message":"m","extensions":{"code":42,"reason":"DEVICE_REVOKED"}}]})", true},
        // A path names fields and list positions.
        {R"({"errors":[{"message":"m","path":["me","devices",0,"id"]}]})", true},
        {R"({"errors":[{"message":"m","path":["me",1.5]}]})", false},
        {R"({"errors":[{"message":"m","path":["me",true]}]})", false},
        {R"({"errors":[{"message":"m","extensions":"DEVICE_REVOKED"}]})", false},
        {R"({"errors":[{"message":"m","locations":[{"line":3}]}]})", false},
        {R"({"data":{"name":"a"},"errors":[{"locations":[{"line":1,"column":2}]}]})", false},
        {R"({"data":{"nom":"a"}})", false},
        {R"({"errors":{"message":"m"}})", false},
        {R"(<html>portal</html>)", false},
        {"", false},
        {R"([{"data":null}])", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.body).has_value(), c.decodes) << c.body;
}

TEST(GraphQLEnvelope, KeepsTheEntriesAsSent)
{
    const auto response = decode(R"({"data":null,"errors":[{"message":"m","locations":[{"line":1,"column":2}],)"
                                 R"("path":["me",0],"extensions":{"code":42,"reason":"DEVICE_REVOKED","x":1}}]})");
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->data);
    ASSERT_TRUE(response->errors);
    ASSERT_EQ(response->errors->size(), 1);
    const GraphQLResponseError& entry = response->errors->first();
    EXPECT_EQ(entry.message, QStringLiteral("m"));
    EXPECT_EQ(entry.locations, (QList<GraphQLErrorLocation>{{1, 2}}));
    // The list position is expected as a 64-bit integer and not as text, so "me" and 0 keep their
    // different kinds.
    EXPECT_EQ(entry.path, (QList<GraphQLResponseError::PathElement>{QStringLiteral("me"), qint64(0)}));
    ASSERT_TRUE(entry.extensions);
    EXPECT_EQ(entry.extensions->reason, QStringLiteral("DEVICE_REVOKED"));
    // The code was sent as the number 42 and reads as absent, while the reason beside it is kept;
    // a code of the wrong kind does not fail the entry.
    EXPECT_FALSE(entry.extensions->code);

    const auto empty = decode("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->data);
    EXPECT_FALSE(empty->errors);
}

TEST(GraphQLError, DescribesEachCase)
{
    const struct {
        GraphQLError error;
        const char* text;
    } cases[] = {
        {GraphQLError::httpError(500), "HTTP error: 500"},
        {GraphQLError::graphQLError(QStringLiteral("Boom")), "Boom"},
        {GraphQLError::graphQLError(QString()), ""},
        {GraphQLError::coded(QStringLiteral("DAILY_LIMIT_REACHED"), QStringLiteral("Too many today")), "Too many today"},
        {GraphQLError::decodingError(JsonDecodingError(QStringLiteral("x"))),
         "Failed to decode response: The data couldn't be read because it isn't in the correct format (x)"},
        {GraphQLError::invalidResponse(), "Invalid response from server"},
        {GraphQLError::noData(), "No data received"},
        {GraphQLError::noInternet(), "No internet connection"},
        {GraphQLError::unauthorized(), "Please sign in to continue"},
        {GraphQLError::deviceRevoked(), "This device was removed from its organisation"},
        {GraphQLError::encodingError(), "Failed to encode request"},
    };
    // The row made from a null QString matches the expected "" because Qt's equality treats null
    // and empty strings as equal.
    for (const auto& c : cases)
        EXPECT_EQ(c.error.localizedDescription(), QString::fromUtf8(c.text));
}

TEST(GraphQLError, WrapsAnErrorWithAnEmptyDescription)
{
    struct Silent : platform::Error {
        QString localizedDescription() const override { return {}; }
    };
    EXPECT_EQ(GraphQLError::decodingError(Silent{}).errorDescription(), QStringLiteral("Failed to decode response: "));
}
