#!/usr/bin/env python3
"""CPU share of a core and peak memory while driving chosen levels with the gas held, in a real
window under one Xvfb (1280 x 720, software OpenGL), beside X-Moto's first level with the throttle
held in the same run as the yardstick (Debian: xvfb xdotool xmoto; imagemagick for screenshots).

    tools/window_levels.py build/drovetta [LEVEL ...]     LEVEL: 8 (ordinary) or e7 (endless)

The game is started on the level with `--level N` / `--endless N`; each level is measured in three
rounds over all the levels, 10 s each, and the lowest figure kept. Screenshots and logs go to a temporary folder that is printed."""
import os, shutil, subprocess, sys, tempfile, time

TCK = os.sysconf("SC_CLK_TCK")
XMOTO = shutil.which("xmoto", path=os.environ.get("PATH", "") + ":/usr/games") or "xmoto"
GAS = ("1152", "678")  # the gas pedal (stage 720, 424) in a 1280 x 720 window
# Rounds over all the levels in turn: a shared machine's speed drifts over minutes, and the
# lowest of three 10 s spans is steadier than one.
ROUNDS = 3


def ticks(pid):
    f = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(f[11]) + int(f[12])


def hwm(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024


def xdo(env, *args):
    subprocess.run(["xdotool", *args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure(cmd, env, name, press, release, warm=6, span=10):
    log = open(os.path.join(env["HOME"], name + ".log"), "ab")
    p = subprocess.Popen(cmd, env=env, stdout=log, stderr=log)
    try:
        time.sleep(warm)
        if p.poll() is not None:
            return None
        press(p.pid)
        time.sleep(1)
        a, t0 = ticks(p.pid), time.monotonic()
        time.sleep(span)
        b, dt = ticks(p.pid), time.monotonic() - t0
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", os.path.join(env["HOME"], name + ".png")], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return 100.0 * (b - a) / TCK / dt, hwm(p.pid)
    finally:
        release()
        p.terminate()
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def main():
    game, levels = sys.argv[1], sys.argv[2:] or ["1", "8", "12", "19", "20", "e1", "e7"]
    disp = ":%d" % (300 + os.getpid() % 200)
    # -noreset: a server that resets as its last client leaves can miss the game's window.
    xvfb = subprocess.Popen(["Xvfb", disp, "-noreset", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(3)
    try:
        home = tempfile.mkdtemp()
        env = dict(os.environ, DISPLAY=disp, HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
        subprocess.run([XMOTO, "--listlevels"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)

        def gas(pid):
            xdo(env, "mousemove", *GAS)
            xdo(env, "mousedown", "1")

        def throttle(pid):
            out = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=env, capture_output=True,
                                 text=True).stdout.split()
            if out:
                xdo(env, "windowfocus", out[-1])
            xdo(env, "keydown", "Up")

        xm = [XMOTO, "--nowww", "--nosound", "-win", "-res", "1280x720", "-l", "tut1"]
        rows = {}
        for _ in range(ROUNDS):
            rows.setdefault("xmoto", []).append(measure(xm, env, "xmoto", throttle, lambda: xdo(env, "keyup", "Up")))
            for lv in levels:
                arg = ["--endless", lv[1:]] if lv.startswith("e") else ["--level", lv]
                env["DROVETTA_DATA_DIR"] = tempfile.mkdtemp()
                rows.setdefault(lv, []).append(measure([game, *arg], env, "level-" + lv, gas,
                                                       lambda: xdo(env, "mouseup", "1")))
        print("screens and logs in", home)
        x = min(r[0] for r in rows["xmoto"] if r)
        base = None
        print(f"{'level':>8} {'cpu %':>7} {'peak MiB':>9} {'/ xmoto':>8} {'/ level 1':>10}")
        for lv, rs in rows.items():
            rs = [r for r in rs if r]
            if not rs:
                print(f"{lv:>8} did not run")
                continue
            c, m = min(r[0] for r in rs), min(r[1] for r in rs)
            if lv == "1":
                base = c
            rel = f"{c / base:.2f}" if base else "-"
            print(f"{lv:>8} {c:7.0f} {m:9.0f} {c / x:8.2f} {rel:>10}")
        return 0
    finally:
        xvfb.terminate()
        xvfb.wait()


sys.exit(main())
