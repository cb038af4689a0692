"""Checks the recorder simulator on a real pty pair, byte for byte, so that tests of the
program can trust it as their peer. Frames are written by hand; their CRCs come from the
small routine below, not from the simulator's library.

Run with the system Python (VX_PYTHON), which has pyserial.
"""

import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import types
import unittest
from unittest import mock

import serial

sys.dont_write_bytecode = True  # keep the source tree clean

SOURCE = os.environ.get("VX_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SIM_DIR = os.path.join(SOURCE, "tools", "recorder-sim")
START_LINE = os.path.join(SIM_DIR, "start-line")
RECORDERS = ["1:6:2.11", "5:12:1.08", "9:2:1.16", "12:4:1.50"]


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def with_crc(body):
    crc = crc16(body)
    return bytes(body) + bytes([crc & 0xFF, crc >> 8])


def read_request(address, first, count):
    return with_crc(struct.pack(">BBHH", address, 3, first, count))


def write_request(address, first, words):
    body = struct.pack(">BBHHB", address, 16, first, len(words), 2 * len(words))
    body += b"".join(struct.pack(">H", w) for w in words)
    return with_crc(body)


class Line:
    """The simulator on one end of a socat pair, this test on the other."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="vx-simtest-")
        args = [START_LINE, "--dir", self.dir, "--watch-pid", str(os.getpid())]
        for r in RECORDERS:
            args += ["--recorder", r]
        env = dict(os.environ, VX_PYTHON=sys.executable)
        out = subprocess.run(args + ["start"], check=True, capture_output=True, text=True,
                             env=env, timeout=30)
        self.pc = out.stdout.strip()
        try:
            self.port = serial.Serial(self.pc, 38400, timeout=0.05)
        except Exception:
            subprocess.run([START_LINE, "--dir", self.dir, "stop"], timeout=30)
            raise

    def close(self):
        try:
            self.port.close()
        finally:
            subprocess.run([START_LINE, "--dir", self.dir, "stop"], timeout=30)
            shutil.rmtree(self.dir, ignore_errors=True)

    # How long an answer may take: the simulator runs as a process of its own, which a busy
    # machine can hold up for a good while. An expected answer ends the wait when it is in.
    ANSWER_WAIT = 10.0

    def exchange(self, request, expected=None, wait=ANSWER_WAIT):
        """Sends the bytes and collects the answer until expected bytes or silence."""
        self.port.reset_input_buffer()
        self.port.write(request)
        return self.collect(expected, wait)

    def collect(self, expected=None, wait=ANSWER_WAIT):
        reply = b""
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            reply += self.port.read(256)
            if expected is not None and len(reply) >= expected:
                # a little more, so a too long reply shows
                reply += self.port.read(256)
                break
        return reply


def registers(reply):
    count = reply[2]
    return list(struct.unpack(">%dH" % (count // 2), reply[3:3 + count]))


class RecorderSimTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.line = Line()

    @classmethod
    def tearDownClass(cls):
        cls.line.close()

    def read(self, address, first, count):
        reply = self.line.exchange(read_request(address, first, count), 2 * count + 5)
        self.assertEqual(len(reply), 2 * count + 5, reply.hex(" "))
        self.assertEqual(crc16(reply[:-2]), reply[-2] | reply[-1] << 8)
        self.assertEqual(reply[:3], bytes([address, 3, 2 * count]))
        return registers(reply)

    def test_hand_written_frames(self):
        # Meter scan of recorder 1 (6 channels, firmware 2.11): model 10, version 2.11.
        reply = self.line.exchange(bytes.fromhex("01 03 75 31 00 02 8F C8"), 9)
        self.assertEqual(reply, with_crc(bytes.fromhex("01 03 04 00 0A 02 0B")))
        self.assertEqual(reply, bytes.fromhex("01 03 04 00 0A 02 0B 9A 96"))
        # The monitor block of meter 5 (12 channels, 1.08): 99 bytes.
        reply = self.line.exchange(bytes.fromhex("05 03 75 31 00 2F 4E 51"), 99)
        self.assertEqual(len(reply), 99)
        self.assertEqual(reply[:7], bytes.fromhex("05 03 5E 00 14 01 08"))
        self.assertEqual(crc16(reply[:-2]), reply[-2] | reply[-1] << 8)

    def test_monitor_block_layout(self):
        before = datetime.datetime.now().replace(microsecond=0)
        words = self.read(5, 30001, 47)
        after = datetime.datetime.now()
        self.assertEqual(words[0], 20)
        self.assertEqual(words[1], 0x0108)
        clock = datetime.datetime(*words[2:8])
        self.assertTrue(before - datetime.timedelta(seconds=1) <= clock <= after, clock)
        raw = struct.pack(">47H", *words)
        pvs = [struct.unpack(">f", raw[32 + 4 * j:36 + 4 * j])[0] for j in range(13)]
        for pv in pvs[:12]:
            self.assertTrue(0.0 <= pv <= 100.0, pv)
        self.assertAlmostEqual(pvs[12], 23.5, delta=0.2)  # reference junction
        total, used = struct.unpack(">ii", raw[84:92])
        self.assertGreater(total, used)
        self.assertGreater(used, 0)
        # Alarm bits follow the values: alarm 1 is "above 70", alarm 2 "below 20".
        alarm_words = {1: words[13], 5: words[12], 9: words[11]}
        for k in range(1, 13):
            bits = alarm_words[1 + 4 * ((k - 1) // 4)] >> (4 * ((k - 1) % 4)) & 0xF
            pv = pvs[k - 1]
            if abs(pv - 70.0) > 2 and abs(pv - 20.0) > 2:  # values move between reads
                self.assertEqual(bits & 1, int(pv > 70.0), (k, pv))
                self.assertEqual(bits >> 1 & 1, int(pv < 20.0), (k, pv))

    def test_channels_above_the_count_read_zero(self):
        words = self.read(9, 30001, 47)  # 2 channels
        self.assertEqual(words[0], 0)
        raw = struct.pack(">47H", *words)
        for j in range(2, 12):
            self.assertEqual(raw[32 + 4 * j:36 + 4 * j], b"\0\0\0\0")

    def test_model_codes(self):
        for address, model in ((1, 10), (5, 20), (9, 0), (12, 40)):
            self.assertEqual(self.read(address, 30001, 2)[0], model, address)
        self.assertEqual(self.read(12, 30002, 1)[0], 0x0132)  # firmware 1.50

    def test_unserved_address_gets_no_answer(self):
        for address in (2, 7, 0, 247):
            self.assertEqual(self.line.exchange(read_request(address, 30001, 2), wait=0.4), b"",
                             address)
        # ... and the line still works afterwards
        self.assertEqual(len(self.read(1, 30001, 2)), 2)

    def test_bad_crc_gets_no_answer(self):
        frame = bytearray(read_request(1, 30001, 2))
        frame[-1] ^= 0xFF
        self.assertEqual(self.line.exchange(bytes(frame), wait=0.4), b"")
        self.assertEqual(len(self.read(1, 30001, 2)), 2)

    def test_request_followed_by_zero_byte(self):
        # With RTS control the program sends one 0x00 after each request.
        for _ in range(3):
            reply = self.line.exchange(read_request(1, 30001, 2) + b"\0", 9)
            self.assertEqual(reply[:3], bytes.fromhex("01 03 04"))
            time.sleep(0.05)

    def test_common_parameters(self):
        words = self.read(1, 40001, 77)
        self.assertEqual(words[30], 1)  # 40031 RS232 machine number = the address
        prefix = struct.pack(">3H", *words[74:77])
        self.assertEqual(prefix, b"VX001\0")
        self.assertEqual(len(self.read(5, 40001, 74)), 74)

    def test_channel_parameters_and_hangul_name(self):
        words = self.read(1, 40101, 93)
        name = struct.pack(">5H", *words[0:5]).rstrip(b"\0")
        self.assertEqual(name, "온도 1".encode("cp949"))
        self.assertEqual(name, bytes.fromhex("BF C2 B5 B5 20 31"))
        words = self.read(5, 40001 + 100 * 12, 93)
        self.assertEqual(struct.pack(">5H", *words[0:5]).rstrip(b"\0"), b"CH12")
        # display range (registers 32-35 of the block) as two floats
        dmax, dmin = struct.unpack(">ff", struct.pack(">4H", *words[31:35]))
        self.assertEqual((dmax, dmin), (100.0, 0.0))
        self.assertEqual(len(self.read(12, 40401, 35)), 35)

    def test_every_recorder_holds_twelve_channel_blocks(self):
        words = self.read(1, 40701, 93)  # channel 7 of a 6-channel recorder
        self.assertEqual(struct.pack(">5H", *words[0:5]).rstrip(b"\0"), b"CH07")

    def test_formula_registers(self):
        self.assertEqual(len(self.read(1, 47001, 78)), 78)
        self.assertEqual(len(self.read(5, 47079, 78)), 78)
        words = self.read(5, 50101 + 100 * 11, 50)
        self.assertEqual(len(words), 50)
        reply = self.line.exchange(read_request(9, 50301, 50), 5)  # channel 3 of 2
        self.assertEqual(reply[1], 0x83)

    def test_write_is_stored_and_read_back(self):
        frame = write_request(12, 40101, [0x4142, 0x4300, 0, 0, 0])
        reply = self.line.exchange(frame, 8)
        self.assertEqual(reply, with_crc(bytes.fromhex("0C 10 9C A5 00 05")))
        self.assertEqual(self.read(12, 40101, 5), [0x4142, 0x4300, 0, 0, 0])
        # other recorders keep theirs
        self.assertNotEqual(self.read(1, 40101, 1), [0x4142])

    def test_reservation_and_clock_frames(self):
        # Reservation on, then off, for meter 1.
        reply = self.line.exchange(bytes.fromhex("01 10 9C 52 00 01 02 00 01 36 2B"), 8)
        self.assertEqual(reply, with_crc(bytes.fromhex("01 10 9C 52 00 01")))
        self.assertEqual(self.read(1, 40018, 1), [1])
        self.line.exchange(bytes.fromhex("01 10 9C 52 00 01 02 00 00 F7 EB"), 8)
        self.assertEqual(self.read(1, 40018, 1), [0])
        # Clock 2024-03-15 12:30:45; the recorder's clock then runs on from there, by no more
        # than the time since the write went out (and the part of a second it started in).
        # It runs on the PC's wall clock, which can be stepped meanwhile (a virtual machine
        # paused or moved is set right when it resumes), so the bounds give way by the step
        # the wall clock took beside the monotonic one.
        frame = bytes.fromhex("01 10 9C 59 00 06 0C 07 E8 00 03 00 0F 00 0C 00 1E 00 2D 8A 11")
        written = datetime.datetime(2024, 3, 15, 12, 30, 45)
        start, wall_start = time.monotonic(), time.time()
        self.assertEqual(self.line.exchange(frame, 8), with_crc(bytes.fromhex("01 10 9C 59 00 06")))
        for first in (40025, 30003):
            words = self.read(1, first, 6)
            since = time.monotonic() - start
            step = time.time() - wall_start - since
            clock = datetime.datetime(*words)
            self.assertGreaterEqual(clock, written + datetime.timedelta(seconds=min(0.0, step) - 1))
            self.assertLessEqual(clock, written + datetime.timedelta(seconds=since + max(0.0, step) + 1))
        # Put it back on the PC clock for the other tests.
        now = datetime.datetime.now()
        self.line.exchange(write_request(1, 40025, [now.year, now.month, now.day, now.hour,
                                                    now.minute, now.second]), 8)

    def test_monitor_block_is_read_only(self):
        reply = self.line.exchange(write_request(1, 30009, [0]), 5)
        self.assertEqual(reply, with_crc(bytes([1, 0x90, 0x02])))

    def test_mbpoll_reads_and_writes(self):
        if shutil.which("mbpoll") is None:
            self.skipTest("mbpoll is not installed")
        # mbpoll's longest time-out, for a simulator held up on a busy machine.
        base = ["mbpoll", "-m", "rtu", "-b", "38400", "-P", "none", "-0", "-1", "-o", "10"]
        self.line.port.close()
        try:
            out = subprocess.run(base + ["-a", "9", "-t", "4", "-r", "40201", "-c", "2",
                                         self.line.pc], capture_output=True, text=True,
                                 timeout=20)
            self.assertIn("[40201]: \t17224", out.stdout)  # "CH" of "CH02"
            out = subprocess.run(base + ["-a", "9", "-t", "4", "-r", "40215",
                                         self.line.pc, "--", "3", "4"],
                                 capture_output=True, text=True, timeout=20)
            self.assertIn("Written 2 references", out.stdout)
            out = subprocess.run(base + ["-a", "9", "-t", "4:float", "-B", "-r", "30017",
                                         "-c", "2", self.line.pc],
                                 capture_output=True, text=True, timeout=20)
            values = [float(l.split()[-1]) for l in out.stdout.splitlines()
                      if l.startswith("[300")]
            self.assertEqual(len(values), 2, out.stdout)
        finally:
            self.line.port.open()
        self.assertEqual(self.read(9, 40215, 2), [3, 4])


class GapFramerTest(unittest.TestCase):
    """The simulator's framing on a clock the test sets: whether a pause inside a frame is
    within the gap is then the test's to say, not the scheduler's of a busy machine."""

    def setUp(self):
        sys.path.insert(0, SIM_DIR)
        import recorder_sim
        from pymodbus.factory import ServerDecoder
        self.sim = recorder_sim
        self.decoder = ServerDecoder
        self.now = 1000.0

    def feed(self, pieces):
        """Hands each (pause before it, bytes) to a new framer; the requests it decoded."""
        got = []
        clock = types.SimpleNamespace(monotonic=lambda: self.now)
        with mock.patch.object(self.sim, "time", clock):
            framer = self.sim.GapFramer(self.decoder())
            for pause, data in pieces:
                self.now += pause
                framer.processIncomingPacket(data, got.append, [5], single=False)
        return [(r.unit_id, r.function_code, r.address, r.count) for r in got]

    def test_request_in_pieces(self):
        # A 2 ms pause inside a frame is within the gap: the pieces make one request.
        frame = read_request(5, 30001, 2)
        self.assertEqual(self.feed([(0, frame[:3]), (0.002, frame[3:])]), [(5, 3, 30001, 2)])
        # A pause past the gap drops the first piece: the rest alone is no request, and the
        # next whole frame is taken as it is.
        self.assertEqual(self.feed([(0, frame[:3]), (0.05, frame[3:]), (1.0, frame)]),
                         [(5, 3, 30001, 2)])


class RecorderModelTest(unittest.TestCase):
    def setUp(self):
        sys.path.insert(0, SIM_DIR)
        import recorder_model
        self.model = recorder_model

    def test_bad_recorders_are_refused(self):
        for args in ((1, 3, "1.0"), (0, 6, "1.0"), (248, 6, "1.0"), (1, 6, "1.300")):
            with self.assertRaises(ValueError):
                self.model.Recorder(*args)

    def test_clock_follows_the_pc_clock(self):
        t = [1_700_000_000.0]
        rec = self.model.Recorder(1, 2, "1.0", clock=lambda: t[0])
        first = rec.read(30003, 6)
        t[0] += 61
        second = rec.read(30003, 6)
        delta = datetime.datetime(*second) - datetime.datetime(*first)
        self.assertEqual(delta, datetime.timedelta(seconds=61))

    def test_impossible_clock_write_keeps_the_clock(self):
        rec = self.model.Recorder(1, 2, "1.0")
        before = datetime.datetime(*rec.read(40025, 6))
        self.assertTrue(rec.write(40025, [2024, 2, 30, 0, 0, 0]))
        after = datetime.datetime(*rec.read(40025, 6))
        self.assertLess(abs(after - before), datetime.timedelta(seconds=2))

    def test_alarm_words_change_with_the_values(self):
        t = [0.0]
        rec = self.model.Recorder(1, 4, "1.0", clock=lambda: t[0])
        seen = set()
        for step in range(200):
            t[0] = step * 1.0
            seen.add(rec.read(30014, 1)[0])
        self.assertGreater(len(seen), 3)

    def test_card_and_digital_input_word(self):
        # SD_DI_STATUS: bits 0-5 are digital inputs 1-6, bit 15 the memory-card bit.
        t = [0.0]
        rec = self.model.Recorder(1, 6, "2.11", clock=lambda: t[0])
        seen = set()
        for step in range(0, 15 * 64, 15):
            t[0] = float(step)
            word = rec.read(30015, 1)[0]
            self.assertEqual(word & 0x8000, 0x8000, hex(word))
            self.assertEqual(word & 0x7FC0, 0, hex(word))
            seen.add(word & 0x3F)
        self.assertEqual(seen, set(range(64)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
