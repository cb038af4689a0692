// The scripted port that link tests run against: replies, timing, faults and the record of
// what was sent. Also covers the receive-threshold rules of the serial interface.
#include "platform/serial/FakeSerialPort.h"

#include "tests/support/Wait.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

using vx::FakeReply;
using vx::FakeSerialPort;

namespace {

QByteArray hex(const char* text)
{
    // Strips the spaces first, so frames can be written in the tests as spaced byte pairs such as
    // "01 03 75 31".
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Every TEST_F below starts from a port that is named, set to 38400,N,8,1 and open; a failed
// ASSERT in SetUp stops the test before its body runs.
struct OpenFake : ::testing::Test {
    FakeSerialPort port;
    void SetUp() override
    {
        ASSERT_TRUE(port.setPortName(QStringLiteral("COM1")));
        ASSERT_TRUE(port.setSettings(QStringLiteral("38400,N,8,1")));
        ASSERT_TRUE(port.open());
    }
};

} // namespace

TEST(FakeReplyBytes, KnownFrames)
{
    // Reference frames with CRCs worked out by hand / by other Modbus implementations.
    EXPECT_EQ(vx::fakeWithCrc(hex("01 03 75 31 00 02")), hex("01 03 75 31 00 02 8F C8"));
    EXPECT_EQ(vx::fakeWithCrc(hex("05 03 75 31 00 2F")), hex("05 03 75 31 00 2F 4E 51"));
    EXPECT_EQ(FakeReply::registers(1, {0x000A, 0x020B}).bytes(), hex("01 03 04 00 0A 02 0B 9A 96"));
    EXPECT_EQ(FakeReply::exception(1, 3, 2).bytes(), hex("01 83 02 C0 F1"));
    EXPECT_EQ(FakeReply::writeAck(1, 40018, 1).bytes(), vx::fakeWithCrc(hex("01 10 9C 52 00 01")));
    EXPECT_EQ(FakeReply::readData(7, hex("41 42")).bytes(), vx::fakeWithCrc(hex("07 03 02 41 42")));
}

TEST(FakeReplyBytes, Modifiers)
{
    const QByteArray good = FakeReply::registers(1, {0x000A, 0x020B}).bytes();
    QByteArray flipped = good;
    // Inverts every bit of the last byte only, which is what withFlippedCrc is expected to produce
    // from the same reply.
    flipped[flipped.size() - 1] = char(~quint8(good.back()));
    EXPECT_EQ(FakeReply::registers(1, {0x000A, 0x020B}).withFlippedCrc().bytes(), flipped);
    // From another address, with a CRC that is right for that address.
    EXPECT_EQ(FakeReply::registers(1, {0x000A, 0x020B}).fromAddress(2).bytes(),
              FakeReply::registers(2, {0x000A, 0x020B}).bytes());
    // truncated(n) keeps the first n bytes, so the CRC and the last data byte are gone.
    EXPECT_EQ(FakeReply::registers(1, {1}).truncated(4).bytes(), hex("01 03 02 00"));
    EXPECT_TRUE(FakeReply::never().isNever());
}

TEST_F(OpenFake, ReplyArrivesAfterItsDelayWithOneEvent)
{
    QSignalSpy received(&port, &vx::SerialPort::received);
    // The threshold of 9 matches the 9-byte reply checked below, so one event is expected once the
    // whole reply has arrived.
    port.queueReply(FakeReply::registers(1, {0x000A, 0x020B}).after(60));
    port.setReceiveThreshold(9);
    // Timed from before the request goes out: an event loop held up can make the reply
    // later, never earlier.
    QElapsedTimer sinceWrite;
    qint64 arrivedAfter = -1;
    QObject::connect(&port, &vx::SerialPort::received, [&] { arrivedAfter = sinceWrite.elapsed(); });
    sinceWrite.start();
    ASSERT_TRUE(port.write(hex("01 03 75 31 00 02 8F C8")));
    // Right after the write the reply is still only scheduled: nothing is buffered, and it counts
    // as in flight.
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(port.repliesInFlight(), 1);
    ASSERT_TRUE(received.wait(5000));
    EXPECT_GE(arrivedAfter, 60) << "the reply came before its delay";
    EXPECT_EQ(port.readAll(), hex("01 03 04 00 0A 02 0B 9A 96"));
    // Waits a little longer so that a second, unwanted event would have had time to show up in the
    // spy.
    QTest::qWait(20);
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(port.repliesInFlight(), 0);
}

TEST_F(OpenFake, ChunkedReplyRaisesTheEventOnlyWhenComplete)
{
    QSignalSpy received(&port, &vx::SerialPort::received);
    // The 11-byte reply comes as pieces of 3 and 4 bytes and then the remaining 4, so the buffer
    // reads 3, 7 and 11 after each piece.
    port.queueReply(FakeReply::registers(1, {1, 2, 3}).inChunks({3, 4}, 30));
    port.setReceiveThreshold(11);
    // The buffer and the events as each piece left them: a loop held up past two of the
    // chunks' times still hands them over one by one.
    QList<std::pair<int, int>> afterEachPiece;
    QObject::connect(&port, &FakeSerialPort::delivered,
                     [&] { afterEachPiece.append({port.bytesAvailable(), int(received.count())}); });
    port.write(hex("01 03 75 31 00 03"));
    ASSERT_TRUE(vx::test::runUntil([&] { return afterEachPiece.size() >= 3; }, 5000));
    // Each pair is (bytes buffered, received events so far). The event count goes from 0 to 1 only
    // when the buffer reaches the threshold of 11.
    EXPECT_EQ(afterEachPiece, (QList<std::pair<int, int>>{{3, 0}, {7, 0}, {11, 1}}));
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(port.bytesAvailable(), 11);
}

TEST_F(OpenFake, MoreBytesAfterTheThresholdRaiseNoSecondEvent)
{
    QSignalSpy received(&port, &vx::SerialPort::received);
    QSignalSpy delivered(&port, &FakeSerialPort::delivered);
    port.setReceiveThreshold(4);
    port.injectInput(hex("01 02 03 04"));
    // The second piece comes 20 later. The first piece alone already meets the threshold of 4.
    port.injectInput(hex("05 06 07 08"), 20);
    // A second event would come with the second piece itself.
    ASSERT_TRUE(vx::test::runUntil([&] { return delivered.count() == 2; }, 5000));
    // The buffer holds 8 bytes, twice the threshold, but only one event has been raised.
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(port.bytesAvailable(), 8);
    // Reading arms it again.
    port.readAll();
    port.injectInput(hex("09 0A 0B 0C"));
    EXPECT_TRUE(vx::test::runUntil([&] { return received.count() == 2; }, 5000));
}

TEST_F(OpenFake, ThresholdRules)
{
    QSignalSpy received(&port, &vx::SerialPort::received);
    // 0: no events at all.
    port.setReceiveThreshold(0);
    port.injectInput(hex("01 02 03"));
    ASSERT_TRUE(vx::test::runUntil([&] { return port.bytesAvailable() == 3; }, 5000));
    // With threshold 0 the bytes are still buffered, but no event is raised.
    EXPECT_EQ(received.count(), 0);
    // A threshold already met by the buffer fires once, from the event loop.
    port.setReceiveThreshold(3);
    // Setting the threshold does not raise the event from inside the call; it comes on a later
    // pass of the event loop.
    EXPECT_EQ(received.count(), 0);
    ASSERT_TRUE(vx::test::runUntil([&] { return received.count() == 1; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(received.count(), 1);
    // Clearing empties the buffer and re-arms.
    port.clearInput();
    EXPECT_EQ(port.bytesAvailable(), 0);
    port.injectInput(hex("0A 0B 0C"));
    EXPECT_TRUE(vx::test::runUntil([&] { return received.count() == 2; }, 5000));
}

TEST_F(OpenFake, NeverAndResponder)
{
    QSignalSpy received(&port, &vx::SerialPort::received);
    port.setReceiveThreshold(8);
    // The queued reply is used before the responder. This "never" reply takes the first request
    // and sends nothing back.
    port.queueReply(FakeReply::never());
    port.setResponder([](const QByteArray& request) -> std::optional<FakeReply> {
        if (quint8(request[0]) != 3)
            return std::nullopt; // an address nobody answers
        // The ack is 8 bytes, six plus the CRC, which meets the threshold of 8 set above.
        return FakeReply::writeAck(3, 40018, 1);
    });
    port.write(hex("03 10 9C 52 00 01 02 00 01"));  // taken by the queued "never"
    QTest::qWait(50);
    EXPECT_EQ(port.bytesAvailable(), 0);
    // The responder returns nullopt for address 4, so nothing arrives, the same as for "never".
    port.write(hex("04 10 9C 52 00 01 02 00 01"));  // responder: not mine
    QTest::qWait(50);
    EXPECT_EQ(port.bytesAvailable(), 0);
    // The queue is empty now, so this request goes to the responder, which answers address 3.
    port.write(hex("03 10 9C 52 00 01 02 00 01"));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(port.readAll(), FakeReply::writeAck(3, 40018, 1).bytes());
}

TEST_F(OpenFake, TransmitWithRtsRecordsTheLineOrder)
{
    QSignalSpy transmitted(&port, &vx::SerialPort::transmitted);
    QSignalSpy rts(&port, &vx::SerialPort::rtsChanged);
    // Starts an empty record, so events() and requests() hold only what this transmit does.
    port.clearRecord();
    const QByteArray frame = hex("05 03 75 31 00 2F 4E 51");
    ASSERT_TRUE(port.transmit(frame, true));
    // Event strings use lower-case hex. With RTS control, a single zero byte is written after the
    // frame, before RTS drops.
    EXPECT_EQ(port.events(), QStringList({QStringLiteral("rts 1"),
                                          QStringLiteral("write 05 03 75 31 00 2f 4e 51"),
                                          QStringLiteral("write 00"), QStringLiteral("rts 0")}));
    // requests() holds the frame alone, while writtenBytes() also has the trailing zero byte.
    EXPECT_EQ(port.requests(), QList<QByteArray>({frame}));
    EXPECT_EQ(port.writtenBytes(), frame + QByteArray(1, '\0'));
    ASSERT_TRUE(transmitted.wait(5000));
    // One rtsChanged when RTS goes up and one when it comes down, in that order.
    ASSERT_EQ(rts.count(), 2);
    EXPECT_TRUE(rts[0][0].toBool());
    EXPECT_FALSE(rts[1][0].toBool());
    EXPECT_FALSE(port.rts());

    port.clearRecord();
    ASSERT_TRUE(port.transmit(frame, false));
    // Without RTS control, the record has only the frame: no RTS events and no zero byte.
    EXPECT_EQ(port.events(), QStringList({QStringLiteral("write 05 03 75 31 00 2f 4e 51")}));
    EXPECT_TRUE(transmitted.wait(5000));
}

TEST_F(OpenFake, CloseLosesRepliesInFlight)
{
    // The reply is due 30 after the write, and the port is closed before that.
    port.queueReply(FakeReply::registers(1, {1}).after(30));
    port.write(hex("01 03 75 31 00 01"));
    port.close();
    EXPECT_FALSE(port.isOpen());
    ASSERT_TRUE(port.open());
    // Waits well past the 30, so a reply that survived the close would be in the buffer by now.
    QTest::qWait(80);
    EXPECT_EQ(port.bytesAvailable(), 0);
    // Counts the fixture's open and the reopen here.
    EXPECT_EQ(port.openCount(), 2);
}

TEST(FakeSerialPortErrors, OpenWriteAndSettings)
{
    FakeSerialPort port;
    // A port that is not open refuses both write and transmit, and RTS stays down.
    EXPECT_FALSE(port.write(hex("01")));
    EXPECT_EQ(port.error(), vx::kSerialPortNotOpen);
    EXPECT_FALSE(port.transmit(hex("01"), true));
    EXPECT_FALSE(port.rts());

    // COM0 is refused as a name, and open then fails with the same error.
    EXPECT_FALSE(port.setPortName(QStringLiteral("COM0")));
    EXPECT_EQ(port.error(), vx::kSerialInvalidPortNumber);
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.error(), vx::kSerialInvalidPortNumber);
    EXPECT_EQ(port.errorText(), QStringLiteral("Invalid port number"));

    ASSERT_TRUE(port.setPortNumber(3));
    // Port number 3 is the name COM3 and the device path ending in 2, one lower.
    EXPECT_EQ(port.devicePath(), QStringLiteral("/dev/ttyS2"));
    EXPECT_FALSE(port.setSettings(QStringLiteral("38400,X,8,1")));
    EXPECT_EQ(port.error(), vx::kSerialBadSettings);
    // Open still fails after the rejected settings until valid ones are set.
    EXPECT_FALSE(port.open());
    ASSERT_TRUE(port.setSettings(QStringLiteral("4800,E,7,2")));

    // Forces only the next open to fail with this code; the open after it succeeds.
    port.failNextOpen(vx::kSerialPortAlreadyOpen);
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.errorText(), QStringLiteral("Port already open"));
    ASSERT_TRUE(port.open());
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.error(), vx::kSerialPortAlreadyOpen);
    // Renaming an open port is refused, and the name stays COM3.
    EXPECT_FALSE(port.setPortName(QStringLiteral("COM2")));
    EXPECT_EQ(port.portName(), QStringLiteral("COM3"));
}
