#!/usr/bin/python3
"""Recorder simulator: a Modbus RTU server on a serial line (usually one end of a socat pty
pair) that answers as one or more recorders, each at its own slave address.

    recorder_sim.py --link /tmp/vx-sim/ttyRecorder --recorder 1:6:2.11 --recorder 2:12:1.08

--recorder ADDRESS:CHANNELS:FIRMWARE (channels 2, 4, 6 or 12). The first recorder given names
its channel 1 in Hangul (code page 949). Requests to any other address get no answer, as on a
real bus. Only function 3 reads (the monitor block 3xxxx too) and functions 6 and 16 writes are
served; register numbers are taken literally (30001 is 0x7531).

Needs the Debian packages python3-pymodbus (3.0.x), python3-serial and python3-serial-asyncio;
run with /usr/bin/python3.
"""

import argparse
import asyncio
import logging
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # keep the source tree clean

from recorder_model import Recorder  # noqa: E402

from pymodbus.datastore import ModbusServerContext, ModbusSlaveContext  # noqa: E402
from pymodbus.framer.rtu_framer import ModbusRtuFramer  # noqa: E402
from pymodbus.server.async_io import ModbusSerialServer  # noqa: E402

READ_FUNCTIONS = (3,)
WRITE_FUNCTIONS = (6, 16)


class RecorderContext(ModbusSlaveContext):
    """One slave of the server: the recorder's register map, addressed literally."""

    def __init__(self, recorder, reply_delay=0.0):
        super().__init__()
        self.recorder = recorder
        self.reply_delay = reply_delay

    def validate(self, fc_as_hex, address, count=1):
        if fc_as_hex in READ_FUNCTIONS:
            return self.recorder.serves(address, count)
        if fc_as_hex in WRITE_FUNCTIONS:
            return self.recorder.writable(address, count)
        return False

    def getValues(self, fc_as_hex, address, count=1):
        self._take_time()
        return self.recorder.read(address, count) or [0] * count

    def setValues(self, fc_as_hex, address, values):
        self._take_time()
        self.recorder.write(address, list(values))

    def _take_time(self):
        # A slow recorder: the answer leaves this much later. Nothing else is on the line
        # meanwhile (the master waits for it), so holding up the loop is harmless.
        if self.reply_delay > 0:
            time.sleep(self.reply_delay)


class GapFramer(ModbusRtuFramer):
    """RTU framing that, like a recorder, starts a new frame after a silence on the line.

    The stock framer keeps stray bytes (the lone 0x00 a master with RTS control sends after
    its request, or line noise) in front of the next request, which then fails its CRC and
    is thrown away. A pause longer than the gap drops whatever is left over.
    """

    gap_seconds = 0.010

    def __init__(self, decoder, client=None):
        super().__init__(decoder, client)
        self._last_data = 0.0

    def processIncomingPacket(self, data, callback, unit, **kwargs):  # noqa: N802
        now = time.monotonic()
        if self._buffer and now - self._last_data > self.gap_seconds:
            self.resetFrame()
        self._last_data = now
        super().processIncomingPacket(data, callback, unit, **kwargs)


def parse_recorder(text):
    try:
        address, channels, firmware = text.split(":")
        return int(address), int(channels), firmware
    except ValueError:
        raise argparse.ArgumentTypeError(
            f"expected ADDRESS:CHANNELS:FIRMWARE, e.g. 1:6:2.11, not {text!r}") from None


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--link", required=True, help="serial device or pty link to serve on")
    p.add_argument("--recorder", action="append", type=parse_recorder, required=True,
                   metavar="ADDRESS:CHANNELS:FIRMWARE")
    p.add_argument("--baud", type=int, default=38400)
    p.add_argument("--reply-delay", type=int, default=0, metavar="MS",
                   help="answer every served request MS milliseconds late (default 0)")
    p.add_argument("--ready-file", help="created once the line is open")
    p.add_argument("--watch-pid", type=int, help="stop when this process has ended")
    p.add_argument("--wait", type=float, default=10.0,
                   help="seconds to wait for the link to appear (default 10)")
    p.add_argument("--verbose", action="store_true", help="log every frame to stderr")
    return p.parse_args(argv)


def build_recorders(recorder_args):
    recorders = {}
    for i, (address, channels, firmware) in enumerate(recorder_args):
        if address in recorders:
            raise SystemExit(f"recorder-sim: address {address} given twice")
        try:
            recorders[address] = Recorder(address, channels, firmware, hangul_name=(i == 0))
        except ValueError as exc:
            raise SystemExit(f"recorder-sim: {exc}") from None
    return recorders


def pid_alive(pid):
    """True while the process runs; one that has ended but is not reaped yet is gone."""
    try:
        with open(f"/proc/{pid}/status", encoding="ascii", errors="replace") as f:
            for line in f:
                if line.startswith("State:"):
                    return "Z" not in line.split()[1]
    except OSError:
        return False
    return True


async def serve(args, recorders):
    deadline = time.monotonic() + args.wait
    while not os.path.exists(args.link):
        if time.monotonic() > deadline:
            raise SystemExit(f"recorder-sim: {args.link} does not exist")
        await asyncio.sleep(0.05)

    context = ModbusServerContext(
        slaves={a: RecorderContext(r, args.reply_delay / 1000.0) for a, r in recorders.items()},
        single=False)
    server = ModbusSerialServer(
        context, framer=GapFramer, port=args.link, baudrate=args.baud,
        bytesize=8, parity="N", stopbits=1, timeout=0,
        ignore_missing_slaves=True, broadcast_enable=False)
    await server.start()
    if server.transport is None:
        raise SystemExit(f"recorder-sim: cannot open {args.link}")

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        loop.add_signal_handler(sig, stop.set)

    if args.ready_file:
        with open(args.ready_file, "w", encoding="ascii") as f:
            f.write(f"{os.getpid()}\n")
    print(f"recorder-sim: serving {', '.join(str(a) for a in sorted(recorders))} "
          f"on {args.link}", file=sys.stderr, flush=True)

    async def watch():
        while not stop.is_set():
            if args.watch_pid and not pid_alive(args.watch_pid):
                stop.set()
            await asyncio.sleep(0.5)

    watcher = asyncio.create_task(watch())
    await stop.wait()
    watcher.cancel()
    await server.shutdown()


def main(argv=None):
    args = parse_args(argv if argv is not None else sys.argv[1:])
    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.CRITICAL,
                        format="%(asctime)s %(message)s")
    if not args.verbose:
        # pymodbus logs unanswered addresses as errors; they are normal on a shared bus.
        logging.getLogger("pymodbus").setLevel(logging.CRITICAL)
    recorders = build_recorders(args.recorder)
    asyncio.run(serve(args, recorders))
    return 0


if __name__ == "__main__":
    sys.exit(main())
