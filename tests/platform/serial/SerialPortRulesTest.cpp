// Port texts, settings strings and error numbers of the serial interface.
#include "platform/serial/SerialPort.h"

#include <gtest/gtest.h>

using vx::SerialPort;
using vx::SerialSettings;

// COMn with n of at least 1 maps to /dev/ttyS(n−1), regardless of case and with leading zeros
// allowed: COM16 gives ttyS15 and COM007 gives ttyS6. A text starting with /dev/ and naming a
// device passes through unchanged. Every other text gives an empty device, including a bare /dev/,
// a trailing blank and a number too big to hold.
TEST(SerialPortNames, PortTextToDevice)
{
    const struct {
        const char* text;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},   {"COM16", "/dev/ttyS15"}, {"COM17", "/dev/ttyS16"},
        {"com3", "/dev/ttyS2"},   {"COM007", "/dev/ttyS6"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"},
        // no device: no number, zero, signs, blanks, other names, a bare folder
        {"COM", ""}, {"COM0", ""}, {"COM-1", ""}, {"COM 1", ""}, {"COM1 ", ""}, {"COM1.5", ""},
        {"LPT1", ""}, {"", ""}, {"/dev/", ""}, {"ttyS0", ""}, {"/tmp/tty", ""},
        {"COM99999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialPort::devicePathFor(QString::fromUtf8(c.text)), QString::fromUtf8(c.device)) << c.text;
}

// Stop bits are held in tenths, so 1, 1.5 and 2 become 10, 15 and 20, and a lower-case parity
// letter is stored upper-case. Baud is preset to -1 so that a failed parse can be seen to leave
// the settings untouched.
TEST(SerialPortSettings, ParseTable)
{
    const struct {
        const char* text;
        bool ok;
        qint32 baud;
        char parity;
        int data;
        int stop10;
    } cases[] = {
        {"38400,N,8,1", true, 38400, 'N', 8, 10},
        {"9600,E,7,2", true, 9600, 'E', 7, 20},
        {"57600,o,8,1.5", true, 57600, 'O', 8, 15},
        {" 4800 , N , 8 , 1 ", true, 4800, 'N', 8, 10}, // typed values are used as typed
        {"19200,M,5,1", true, 19200, 'M', 5, 10},
        {"38400,N,8", false, 0, 0, 0, 0},
        {"38400,N,8,1,1", false, 0, 0, 0, 0},
        {"fast,N,8,1", false, 0, 0, 0, 0},
        {"0,N,8,1", false, 0, 0, 0, 0},
        {"38400,X,8,1", false, 0, 0, 0, 0},
        {"38400,NE,8,1", false, 0, 0, 0, 0},
        {"38400,N,9,1", false, 0, 0, 0, 0},
        {"38400,N,4,1", false, 0, 0, 0, 0},
        {"38400,N,8,3", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SerialSettings s;
        s.baud = -1;
        EXPECT_EQ(SerialSettings::parse(QString::fromUtf8(c.text), &s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.baud, c.baud) << c.text;
            EXPECT_EQ(s.parity, c.parity) << c.text;
            EXPECT_EQ(s.dataBits, c.data) << c.text;
            EXPECT_EQ(s.stopBits10, c.stop10) << c.text;
        } else {
            EXPECT_EQ(s.baud, -1) << "left untouched: " << c.text;
        }
    }
    // Writing back gives the parity upper-case and keeps 1.5 stop bits as "1.5".
    SerialSettings s;
    ASSERT_TRUE(SerialSettings::parse(QStringLiteral("57600,o,7,1.5"), &s));
    EXPECT_EQ(s.toString(), QStringLiteral("57600,O,7,1.5"));
}

// 8002 and 8005 have fixed values and fixed texts. Number 0 has no text, and every other listed
// number, including the unknown 9999, still gets a non-empty one.
TEST(SerialPortErrors, NumbersAndTexts)
{
    EXPECT_EQ(int(vx::kSerialInvalidPortNumber), 8002);
    EXPECT_EQ(int(vx::kSerialPortAlreadyOpen), 8005);
    EXPECT_TRUE(vx::serialErrorText(0).isEmpty());
    EXPECT_EQ(vx::serialErrorText(8002), QStringLiteral("Invalid port number"));
    EXPECT_EQ(vx::serialErrorText(8005), QStringLiteral("Port already open"));
    for (int n : {8010, 8012, 8015, 8020, 9999})
        EXPECT_FALSE(vx::serialErrorText(n).isEmpty()) << n;
}
