"""Register map of one simulated recorder.

Every register is addressed by its literal number (30001, 40001, ...), as the PC program
sends it. The monitor block 30001-30047 is computed from the clock at each read; the
parameter registers are plain stored words that writes change and reads give back.
"""

import datetime
import math
import struct
import time

# Model code times ten by channel count, as register 30001 carries it.
MODEL_CODE = {2: 0, 4: 40, 6: 10, 12: 20}

COLOR_COUNT = 12

MONITOR_FIRST, MONITOR_LAST = 30001, 30047
COMMON_FIRST, COMMON_LAST = 40001, 40077
RESERVE_FIRST, CLOCK_FIRST, CLOCK_LAST = 40018, 40025, 40030
CHANNEL_SIZE = 93
MAREA_FIRST, MAREA_SIZE = 47001, 13
FORMULA_FIRST, FORMULA_SIZE = 50101, 50

# Alarm types of the simulated recorder: 0 none, 1 high (value above the set value),
# 2 low (value below it).
ALARM_NONE, ALARM_HIGH, ALARM_LOW = 0, 1, 2


def float_registers(value):
    """A single-precision value as two registers, most significant half first."""
    raw = struct.pack(">f", value)
    return [raw[0] << 8 | raw[1], raw[2] << 8 | raw[3]]


def registers_float(words):
    raw = bytes([words[0] >> 8, words[0] & 0xFF, words[1] >> 8, words[1] & 0xFF])
    return struct.unpack(">f", raw)[0]


def u32_registers(value):
    value &= 0xFFFFFFFF
    return [value >> 16, value & 0xFFFF]


def text_registers(data, count):
    """Bytes as count registers, two characters each, the earlier one in the high byte."""
    data = bytes(data)[: 2 * count].ljust(2 * count, b"\0")
    return [data[2 * i] << 8 | data[2 * i + 1] for i in range(count)]


def parse_firmware(text):
    """"2.11" -> (2, 11): the high and low byte of the version register."""
    major, _, minor = text.partition(".")
    major, minor = int(major), int(minor or "0")
    if not (0 <= major <= 255 and 0 <= minor <= 255):
        raise ValueError(f"firmware version out of range: {text}")
    return major, minor


class Recorder:
    """One recorder: a slave address, a channel count and a firmware version."""

    def __init__(self, address, channels, firmware, hangul_name=False, clock=time.time):
        if channels not in MODEL_CODE:
            raise ValueError(f"a recorder has 2, 4, 6 or 12 channels, not {channels}")
        if not 1 <= address <= 247:
            raise ValueError(f"slave address out of range: {address}")
        self.address = address
        self.channels = channels
        self.firmware = firmware
        self.version = parse_firmware(firmware)
        self.clock = clock
        # Seconds between the recorder's clock and the PC clock; a clock write sets it.
        self.clock_offset = 0.0
        self.started = clock()
        self.words = {}
        self.ranges = []
        self._fill_defaults(hangul_name)

    # -- layout ------------------------------------------------------------------------

    def _serve(self, first, last):
        self.ranges.append((first, last))

    def serves(self, first, count):
        """True when every register of the span is in one served block."""
        last = first + count - 1
        return any(lo <= first and last <= hi for lo, hi in self.ranges)

    def writable(self, first, count):
        last = first + count - 1
        return first >= 40001 and self.serves(first, count) and not (
            first <= MONITOR_LAST and last >= MONITOR_FIRST)

    def _fill_defaults(self, hangul_name):
        w = self.words
        self._serve(MONITOR_FIRST, MONITOR_LAST)
        self._serve(COMMON_FIRST, COMMON_LAST)
        common = [
            1,    # 40001 RECORD_ONOFF
            1,    # 40002 SCREEN_DISPLAY_MODE
            1,    # 40003 RULER_ONOFF
            1,    # 40004 TEXTBAR_ONOFF
            1,    # 40005 ALARM_MARK_ONOFF
            10,   # 40006 SCROLL_SPEED_TIME
            4,    # 40007 TEXTVIEW_WINDOW_NUMBER
            0,    # 40008 HISTVIEW_SCROLL_DIRECTION
            0,    # 40009 HISTVIEW_READFROM
            1,    # 40010 SAVE_PERIOD_TIME
            1,    # 40011 BLOCKOUT_RESUME_ONOFF
            1,    # 40012 BEEP_ONOFF
            5,    # 40013 SCREEN_SAVER_TIME
            0,    # 40014 RECORD_WITH_BUFFER
            0,    # 40015 BACKGROUND_COLOR
            1,    # 40016 DISPLAY_LANGUAGE
            0,    # 40017 CH_SETUP_PWD
            0, 2024, 1, 1, 0, 0, 0,  # 40018-40024 reservation switch and time
            0, 0, 0, 0, 0, 0,        # 40025-40030 clock, read from the running clock
            self.address, 0, 2, 0, 8, 1, 10,   # 40031-40037 RS232
            self.address, 0, 2, 0, 8, 1, 10,   # 40038-40044 RS485
        ]
        for i, v in enumerate(common):
            w[COMMON_FIRST + i] = v
        for d in range(6):  # 40045 + 5d: level, record, relay, relay time (U32)
            base = 40045 + 5 * d
            w[base], w[base + 1], w[base + 2] = d % 2, 0, 0
            w[base + 3], w[base + 4] = u32_registers(60 * (d + 1))
        self._put_text(40075, b"VX%03d" % self.address, 3)

        # The parameter map holds twelve channel blocks whatever the channel count, and the
        # display-data read asks every recorder for the selected recorder's channel count,
        # so a smaller recorder on a mixed line must answer for channels it does not have.
        for k in range(1, 13):
            self._fill_channel(k, hangul_name and k == 1)

        self._serve(MAREA_FIRST, MAREA_FIRST + MAREA_SIZE * self.channels - 1)
        for m in range(self.channels):
            self._put_text(MAREA_FIRST + MAREA_SIZE * m, b"M%d=CH%d*2" % (m + 1, m + 1), MAREA_SIZE)
        for k in range(1, self.channels + 1):
            first = FORMULA_FIRST + 100 * (k - 1)
            self._serve(first, first + FORMULA_SIZE - 1)
            self._put_text(first, b"CH%d+0" % k if k % 2 else b"", FORMULA_SIZE)

    def _fill_channel(self, k, hangul_name):
        b = 40000 + 100 * k
        self._serve(b + 1, b + CHANNEL_SIZE)
        w = self.words
        name = "온도 %d" % k if hangul_name else "CH%02d" % k
        self._put_text(b + 1, name.encode("cp949"), 5)
        self._put_text(b + 6, b"degC" if k % 3 else b"%RH", 3)
        fields = [
            1,            # B+9  DISP_ONOFF
            k,            # B+10 RANGE_CODE
            0,            # B+11 SCALE_ONOFF
            1,            # B+12 FP_LOCATE
            0,            # B+13 UNIT_MODE
            0,            # B+14 READ_MODE
            1,            # B+15 READ_TIME
            (k - 1) % COLOR_COUNT,  # B+16 COLOR (index)
            0, 0, 0, 0, 0,          # B+17..B+21 math switch, type, alpha, beta kind, beta channel
        ]
        for i, v in enumerate(fields):
            w[b + 9 + i] = v
        reals = [0.0, 100.0, 0.0, 100.0, 0.0, 100.0, 0.0, 0.0, 0.0, 0.0]
        for i, v in enumerate(reals):  # B+22..B+41
            w[b + 22 + 2 * i], w[b + 23 + 2 * i] = float_registers(v)
        alarms = [(ALARM_HIGH, 70.0), (ALARM_LOW, 20.0), (ALARM_NONE, 0.0), (ALARM_NONE, 0.0)]
        for a, (kind, sv) in enumerate(alarms):
            base = b + 42 + 13 * a
            block = (float_registers(sv) + float_registers(1.0) + float_registers(0.0)
                     + [kind, k, 2, 1, k if a == 0 else 0] + u32_registers(5))
            for i, v in enumerate(block):
                w[base + i] = v

    def _put_text(self, first, data, count):
        for i, v in enumerate(text_registers(data, count)):
            self.words[first + i] = v

    # -- live values ---------------------------------------------------------------------

    def now(self):
        return datetime.datetime.fromtimestamp(self.clock() + self.clock_offset)

    def present_value(self, k, t):
        """Channel k's value: a slow wave between 0 and 100, each channel its own phase."""
        return round(50.0 + 45.0 * math.sin(t / 20.0 + k * 0.9), 1)

    def _alarm_on(self, k, a, pv):
        base = 40000 + 100 * k + 42 + 13 * a
        kind = self.words[base + 6]
        sv = registers_float([self.words[base], self.words[base + 1]])
        return (kind == ALARM_HIGH and pv > sv) or (kind == ALARM_LOW and pv < sv)

    def monitor_block(self):
        t = self.clock() - self.started
        now = self.now()
        pvs = [self.present_value(k, t) if k <= self.channels else 0.0 for k in range(1, 13)]
        alarm_words = [0, 0, 0]  # channels 1-4, 5-8, 9-12
        relays = 0
        for k in range(1, self.channels + 1):
            for a in range(4):
                if self._alarm_on(k, a, pvs[k - 1]):
                    bit = 4 * ((k - 1) % 4) + a
                    alarm_words[(k - 1) // 4] |= 1 << bit
                    relay = self.words[40000 + 100 * k + 42 + 13 * a + 10]
                    if 1 <= relay <= 16:
                        relays |= 1 << (relay - 1)
        # The last channel shows a broken-sensor pair of bits for ten of every sixty seconds.
        bo = [0, 0]  # channels 1-6, 7-12
        if self.channels >= 4 and int(t) % 60 >= 50:
            k = self.channels
            bo[(k - 1) // 6] |= 0b11 << (2 * ((k - 1) % 6))
        digital_inputs = (int(t) // 15) % 64
        block = [
            MODEL_CODE[self.channels],
            self.version[0] << 8 | self.version[1],
            now.year, now.month, now.day, now.hour, now.minute, now.second,
            self.words[40001],   # 30009 recording status follows the record switch
            bo[1], bo[0],        # 30010 channels 7-12, 30011 channels 1-6
            alarm_words[2], alarm_words[1], alarm_words[0],  # 30012-30014
            digital_inputs | 0x8000,  # 30015 inputs 1-6 in bits 0-5, card in bit 15
            relays,              # 30016
        ]
        for pv in pvs:
            block += float_registers(pv)
        block += float_registers(23.5 + 0.1 * math.sin(t / 60.0))  # PV_RJC
        block += u32_registers(3_872_000)                           # card size
        block += u32_registers(120_000 + int(t) // 10)              # card used
        block.append(min(100, 10 + int(t) // 60))                   # internal memory used
        assert len(block) == MONITOR_LAST - MONITOR_FIRST + 1
        return block

    def clock_registers(self):
        now = self.now()
        return [now.year, now.month, now.day, now.hour, now.minute, now.second]

    # -- access ------------------------------------------------------------------------

    def read(self, first, count):
        """The register values, or None when the span is not served."""
        if count < 1 or not self.serves(first, count):
            return None
        out = []
        monitor = clock = None
        for reg in range(first, first + count):
            if MONITOR_FIRST <= reg <= MONITOR_LAST:
                monitor = monitor or self.monitor_block()
                out.append(monitor[reg - MONITOR_FIRST])
            elif CLOCK_FIRST <= reg <= CLOCK_LAST:
                clock = clock or self.clock_registers()
                out.append(clock[reg - CLOCK_FIRST])
            else:
                out.append(self.words.get(reg, 0))
        return out

    def write(self, first, values):
        """Stores the values; False when the span is not writable."""
        if not values or not self.writable(first, len(values)):
            return False
        fields = self.clock_registers()
        clock_written = False
        for i, v in enumerate(values):
            reg = first + i
            if CLOCK_FIRST <= reg <= CLOCK_LAST:
                fields[reg - CLOCK_FIRST] = v & 0xFFFF
                clock_written = True
            else:
                self.words[reg] = v & 0xFFFF
        if clock_written:
            self._set_clock(fields)
        return True

    def _set_clock(self, fields):
        try:
            wanted = datetime.datetime(*fields)
        except ValueError:
            return  # an impossible date: the recorder keeps its clock
        self.clock_offset = wanted.timestamp() - self.clock()
