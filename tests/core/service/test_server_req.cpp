/*
 * Checks the request and reply format of the service. Requests are a four-byte lowercase verb
 * followed by an argument whose receive size depends on the verb. Each verb's argument is parsed
 * into an index and HSV triple, a trimmed text, a path with an exact extension, or an exit flag.
 * Replies are a data text of "; "-separated fields and a frame with a ten-character length prefix.
 * The later tests follow how received bytes decide whether a request is complete and read the
 * owner of a client socket from a table in the kernel's /proc TCP format.
 */
#include "pacore/service/server_req.h"
#include "pacore/service/peer_owner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>

namespace {

// Only the nine exact lowercase ASCII verbs are known; any change of case or length, non-ASCII
// bytes or an embedded NUL is refused. Verbs that carry text take up to 1024 bytes, stat and data
// take none, and exit takes one flag byte.
TEST(ServiceVerbs, KnownVerbsOnlyAndArgumentSizes)
{
    struct Case
    {
        QByteArray bytes;
        std::optional<ServiceVerb> verb;
        int argument = -1;
    };
    // The last three rows are byte strings that are not valid verbs, one of them four bytes with a
    // NUL inside, so parsing must compare raw bytes rather than stop at the first NUL.
    const Case cases[] = {
        {"cidx", ServiceVerb::Cidx, 1024},
        {"star", ServiceVerb::Star, 1024},
        {"stat", ServiceVerb::Stat, 0},
        {"iset", ServiceVerb::Iset, 1024},
        {"oset", ServiceVerb::Oset, 1024},
        {"idpt", ServiceVerb::Idpt, 1024},
        {"odpt", ServiceVerb::Odpt, 1024},
        {"data", ServiceVerb::Data, 0},
        {"exit", ServiceVerb::Exit, 1},
        {"DATA", std::nullopt},
        {"dat", std::nullopt},
        {"", std::nullopt},
        {"\xff\xfe\xfd\xfc", std::nullopt},
        {"da\xc3", std::nullopt},
        {QByteArray("da\0a", 4), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_service_verb(c.bytes), c.verb) << c.bytes.toStdString();
        if (c.verb) {
            EXPECT_EQ(service_argument_size(*c.verb), c.argument);
        }
    }
}

// The argument form is "index; h s v": an optional colour index, then exactly three finite numbers
// separated by single spaces.
TEST(ServiceRequests, ColorChangesNeedExactlyThreeNumbers)
{
    struct Case
    {
        QByteArray argument;
        bool accepted = false;
        std::optional<int> index = std::nullopt;
        std::array<double, 3> hsv{};
    };
    // A missing or unusable index does not refuse the request: an empty index, a leading space or
    // 9 all give no index but still keep the colour. Values outside the usual HSV range, such as
    // -0.5 and 2, pass, while nan, inf, a wrong count, doubled spaces or a missing space after ";"
    // refuse it. A trailing newline and anything after a second ";" are ignored.
    const Case cases[] = {
        {"2; 120 0.5 0.8", true, 2, {120, 0.5, 0.8}},
        {"0; 0 1 1", true, 0, {0, 1, 1}},
        {"; 0 1 1", true, std::nullopt, {0, 1, 1}},
        {"9; 0 1 1", true, std::nullopt, {0, 1, 1}},
        {" 2; 0 1 1", true, std::nullopt, {0, 1, 1}},
        {"4; 1e2 -0.5 2\n", true, 4, {100, -0.5, 2}},
        {"1; 1 2 3; extra", true, 1, {1, 2, 3}},
        {"2", false},
        {"2; 1 2", false},
        {"2; 1 2 3 4", false},
        {"2; ", false},
        {"2;1 2 3", false},
        {"2; 1  2 3", false},
        {"2; a 2 3", false},
        {"2; nan 0 0", false},
        {"2; 1 inf 0", false},
        {"2; 1 2 \xff", false},
    };
    for (const Case& c : cases) {
        // Every row goes through the Cidx verb.
        const auto request = parse_service_request(ServiceVerb::Cidx, c.argument);
        ASSERT_EQ(request.has_value(), c.accepted) << c.argument.toStdString();
        if (!request)
            continue;
        EXPECT_EQ(request->index, c.index) << c.argument.toStdString();
        EXPECT_EQ(request->hsv, c.hsv) << c.argument.toStdString();
    }
}

TEST(ServiceRequests, StarExitStatAndData)
{
    // Names are trimmed and read as UTF-8, and a name that is blank after trimming is refused.
    EXPECT_EQ(parse_service_request(ServiceVerb::Star, "  Ana \n")->text, "Ana");
    EXPECT_EQ(parse_service_request(ServiceVerb::Star, "名字")->text, QString::fromUtf8("名字"));
    EXPECT_FALSE(parse_service_request(ServiceVerb::Star, "   "));
    EXPECT_FALSE(parse_service_request(ServiceVerb::Star, ""));
    // Only "T" and "1" ask for saving. Any other flag, even lowercase "t" or an empty one, still
    // gives a valid exit, just without saving.
    for (const char* yes : {"T", "1"})
        EXPECT_TRUE(parse_service_request(ServiceVerb::Exit, yes)->save);
    for (const char* no : {"F", "", "t", "0"})
        EXPECT_FALSE(parse_service_request(ServiceVerb::Exit, no)->save);
    EXPECT_TRUE(parse_service_request(ServiceVerb::Stat, ""));
    EXPECT_TRUE(parse_service_request(ServiceVerb::Data, ""));
    // The stat reply is a single digit, "1" for true and "0" for false.
    EXPECT_EQ(service_stat_reply(true), "1");
    EXPECT_EQ(service_stat_reply(false), "0");
}

// Input paths (Iset, Idpt) must name an existing file, and output paths (Oset, Odpt) need an
// existing parent folder. Each kind needs its exact lowercase extension: .zts for sets, .ztc for
// depots.
TEST(ServiceRequests, PathsMustExistAndEndExactly)
{
    QTemporaryDir dir;
    for (const char* name : {"a.zts", "b.ztc", "c.ZTS"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The argument arrives as raw bytes, so the folder is given in UTF-8.
    const QByteArray root = dir.path().toUtf8();
    struct Case
    {
        ServiceVerb verb;
        QByteArray argument;
        bool accepted;
    };
    // A relative path, an uppercase extension or a bare folder is refused. So is a path with a NUL
    // byte or with bytes that are not valid UTF-8, as the lone 0xE9 is. A doubled slash still
    // passes.
    const Case cases[] = {
        {ServiceVerb::Iset, root + "/a.zts", true},
        {ServiceVerb::Iset, " " + root + "/a.zts \n", true},
        {ServiceVerb::Iset, root + "/c.ZTS", false},
        {ServiceVerb::Iset, root + "/missing.zts", false},
        {ServiceVerb::Iset, root + "/b.ztc", false},
        {ServiceVerb::Iset, root, false},
        {ServiceVerb::Idpt, root + "/b.ztc", true},
        {ServiceVerb::Idpt, root + "/a.zts", false},
        {ServiceVerb::Oset, root + "/new.zts", true},
        {ServiceVerb::Oset, root + "/new.ztc", false},
        {ServiceVerb::Oset, root + "/nofolder/new.zts", false},
        {ServiceVerb::Oset, "new.zts", false},
        {ServiceVerb::Odpt, root + "//new.ztc", true},
        {ServiceVerb::Odpt, root + "/new.zts", false},
        {ServiceVerb::Odpt, QByteArray(root + "/x\0.ztc", root.size() + 7), false},
        {ServiceVerb::Odpt, root + "/\xe9.ztc", false},
    };
    for (const Case& c : cases) {
        const auto request = parse_service_request(c.verb, c.argument);
        EXPECT_EQ(request.has_value(), c.accepted) << c.argument.toStdString();
        if (request) {
            // The request keeps the trimmed argument text as given, so the doubled slash is not
            // normalised away.
            EXPECT_EQ(request->text, QString::fromUtf8(c.argument).trimmed());
        }
    }
}

// The five colours have red values 0, 50, 100, 150 and 200, which print as 000000, 320000, 640000,
// 960000 and C80000. The grid has 2 columns.
PaletteRecord record_of(const QString& rule)
{
    PaletteRecord record;
    record.rule = rule;
    record.name = "PA";
    for (int i = 0; i < 5; ++i)
        record.colors[size_t(i)] = Color(Triple(i * 50, 0, 0), "rgb");
    record.grid_values.col = 2;
    return record;
}

TEST(ServiceReplies, DataTextWithGeneratedGrid)
{
    PaletteRecord record = record_of("analogous");
    // The assistant record goes into the first colour's list, so the generated grid shows its
    // effect.
    record.grid_assitlocs[0].push_back(
        {0.1, 0.1, 0, 0, 0, true}); // an assistant equal to its color
    // The second argument is written back as the second field, "3" here.
    const QString text = service_data_text(record, 3);
    const QStringList fields = text.split("; ");
    // The six fields are the capitalised rule, the index, twelve hex colours of the generated
    // grid, the column count, four locations and an empty last field left by the trailing "; ".
    ASSERT_EQ(fields.size(), 6) << text.toStdString();
    EXPECT_EQ(fields[0], "Analogous");
    EXPECT_EQ(fields[1], "3");
    EXPECT_EQ(
        fields[2],
        "640000 320000 000000 960000 C80000 FFFFFF 640000 320000 000000 000000 960000 C80000");
    EXPECT_EQ(fields[3], "2");
    // Only the number of location entries is checked, not their values.
    EXPECT_EQ(fields[4].split(' ').size(), 4);
    EXPECT_EQ(fields[5], ""); // the text ends with "; "
}

// With a fixed grid list, its colours are written as given. Each name is quoted and prefixed with
// the record name and a 1-based position. Double quotes inside a name become single quotes, and an
// empty name becomes "Pallisto".
TEST(ServiceReplies, DataTextWithFixedGridListEndsWithQuotedNames)
{
    PaletteRecord record = record_of("custom");
    record.grid_list.colors = {"FF0000", "00FF00"};
    record.grid_list.names = {"say \"hi\"", ""};
    const QString text = service_data_text(record, 0);
    EXPECT_TRUE(text.startsWith("Custom; 0; ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("; 2; FF0000 00FF00; \"PA 1: say 'hi'\" \"PA 2: Pallisto\""))
        << text.toStdString();
}

TEST(ServiceReplies, LengthFieldCountsUtf8Bytes)
{
    // The length is right-aligned in ten characters and counts UTF-8 bytes, so the one character é
    // counts as 2.
    EXPECT_EQ(service_framed_reply("abc"), "         3abc");
    EXPECT_EQ(service_framed_reply(QString::fromUtf8("\xc3\xa9")), "         2\xc3\xa9");
    const QByteArray big = service_framed_reply(QString(1234567, 'x'));
    // A seven-digit length leaves three leading spaces in the ten-character field.
    EXPECT_EQ(big.left(10), "   1234567");
}

} // namespace

// The verb comes in a receive of its own and the argument in one receive after it; a request is
// complete once both are there, or once the client ended its side (half-closed or closed).
TEST(ServiceRequests, ProgressOfWhatWasReceived)
{
    // next_receive is how many bytes the service asks for next. While the verb is incomplete this
    // is the bytes still missing from it, 2 after "da". After the verb it is the verb's argument
    // size, or 1 for verbs that take none and for unknown verbs.
    struct Case
    {
        QByteArray received;
        bool ended;
        RequestProgress progress;
        int next_receive;
    };
    // data and stat are complete as soon as the verb is in. exit and star wait for their argument
    // unless the client has ended. An unknown verb is refused at once, and an unfinished verb at
    // the end of the stream is refused too.
    const Case cases[] = {
        {"", false, RequestProgress::Incomplete, 4},
        {"", true, RequestProgress::Refused, 4},
        {"da", false, RequestProgress::Incomplete, 2},
        {"da", true, RequestProgress::Refused, 2},
        {"data", false, RequestProgress::Complete, 1},
        {"stat", true, RequestProgress::Complete, 1},
        {"nope", false, RequestProgress::Refused, 1},
        {"exit", false, RequestProgress::Incomplete, 1},
        {"exit", true, RequestProgress::Complete, 1},
        {"exitT", false, RequestProgress::Complete, 1},
        {"star", false, RequestProgress::Incomplete, 1024},
        {"starhello", false, RequestProgress::Complete, 1024},
        {"iset", true, RequestProgress::Complete, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received.constData());
        EXPECT_EQ(service_request_progress(c.received, c.ended), c.progress);
        EXPECT_EQ(service_receive_size(c.received), c.next_receive);
    }
    // "exit" without its byte at the end of the stream is an exit without saving.
    const auto exit = parse_service_request(ServiceVerb::Exit, QByteArray());
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->save);
}

// The owner of the client's socket, from a table in the kernel's form: the entry whose local end
// is the connection's remote end. Closed remnants list no owner.
TEST(ServicePeers, OwnerFromTheSocketTable)
{
    // Each row gives the local and remote ends as hex address:port, then the state in hex: 0A
    // listening, 01 established, 06 TIME_WAIT, 05 FIN_WAIT2. Port 1F90 is 8080, and the uid is the
    // eighth column. Rows 3 and 4 are remnants with uid 0 and inode 0.
    const QByteArray table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
        "timeout inode\n"
        "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000   "
        "     0 11111 1 0000000000000000 100 0 0 10 0\n"
        "   1: 0100007F:1F90 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000   "
        "     0 22222 1 0000000000000000 20 4 30 10 -1\n"
        "   2: 0100007F:D431 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1001   "
        "     0 33333 1 0000000000000000 20 4 30 10 -1\n"
        "   3: 0100007F:D500 0100007F:1F90 06 00000000:00000000 03:00001770 00000000     0   "
        "     0 0 3 0000000000000000\n"
        "   4: 0100007F:D501 0100007F:1F90 05 00000000:00000000 03:00001770 00000000     0   "
        "     0 0 3 0000000000000000\n";
    // The table prints the address as the system stores it, read as a native number.
    const quint32 loopback = inet_addr("127.0.0.1");
    ASSERT_EQ(loopback, 0x0100007Fu) << "the fixture is written for a little-endian machine";
    const TcpEnd service{loopback, 0x1F90};
    // The query names the socket by its local end first: the client's end 0xD431 matches row 2,
    // owned by 1001.
    EXPECT_EQ(tcp_socket_owner(table, TcpEnd{loopback, 0xD431}, service), 1001u);
    // Swapping the ends selects row 1, the service's side of the same connection, owned by 1000.
    EXPECT_EQ(tcp_socket_owner(table, service, TcpEnd{loopback, 0xD431}), 1000u);
    EXPECT_FALSE(tcp_socket_owner(table, TcpEnd{loopback, 0xD500}, service)); // closed remnants
    EXPECT_FALSE(tcp_socket_owner(table, TcpEnd{loopback, 0xD501}, service));
    EXPECT_FALSE(tcp_socket_owner(table, TcpEnd{loopback, 0xD432}, service)); // not listed
    // An empty table has no rows, so no owner is found.
    EXPECT_FALSE(tcp_socket_owner("", TcpEnd{loopback, 0xD431}, service));
}
