"""Walks the shell's road with the real programs over AT-SPI: wrong passwords, the third one that
ends the shell, the right one that opens the menu, the write test that refuses and then passes,
KivoAdmin started from the menu and its Quit that brings back the shell's return password screen,
and KivoAdmin started by hand without the launch token."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi

PASSWORD = "Road-Test 1"
XK_RETURN = 0xFF0D


def fail(message):
    print("FAIL: " + message)
    for p in list_programs():
        try:
            os.kill(p, 9)
        except OSError:
            pass
    sys.exit(1)


def step(message):
    print("ok: " + message, flush=True)


def write_logo(path):
    # A 20 x 40 pixel 24-bit BMP, one colour.
    width, height = 20, 40
    row = bytes([120, 40, 0] * width) + b"\0" * ((4 - width * 3 % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def list_programs():
    """Process ids of KivoShell and KivoAdmin started from the test's program folder."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if argv and argv[0].decode(errors="replace").startswith(PROGRAM + "/"):
            found.append(int(pid))
    return found


def program_running(name):
    for pid in list_programs():
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                argv = [a.decode() for a in f.read().split(b"\0") if a]
        except OSError:
            continue  # ended meanwhile
        if argv and os.path.basename(argv[0]) == name:
            return argv[1:]
    return None


def nodes(pred, app_name=None):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or (app_name and app.name != app_name):
            continue
        try:
            found = pyatspi.findAllDescendants(app, lambda n: n is not None and pred(n))
        except Exception:
            found = []
        for n in found:
            yield n


def showing(pred, app_name=None):
    for n in nodes(pred, app_name):
        try:
            if n.getState().contains(pyatspi.STATE_SHOWING):
                return True
        except Exception:
            pass
    return False


def wait_for(pred, what, app_name=None, timeout=25):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for n in nodes(pred, app_name):
            try:
                if n.getState().contains(pyatspi.STATE_SHOWING):
                    return n
            except Exception:
                pass
        time.sleep(0.2)
    fail("no " + what)


def named(role, name):
    return lambda n: n.getRole() == role and n.name == name


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click"):
            action.doAction(i)
            return
    fail("no press action on " + node.name)


def answer_box(text, app_name="KivoShell"):
    """Waits for a message box that shows `text` and presses its OK button."""
    wait_for(lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == text, "box '%s'" % text, app_name)
    press(wait_for(named(pyatspi.ROLE_PUSH_BUTTON, "OK"), "OK button of '%s'" % text, app_name))
    wait_until(lambda: not showing(lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == text, app_name),
               "the box '%s' did not close" % text)
    step("box '%s'" % text.split("\n")[0])


def type_password(text):
    box = wait_for(lambda n: n.getRole() == pyatspi.ROLE_PASSWORD_TEXT, "password box", "KivoShell")
    box.queryEditableText().setTextContents(text)
    box.queryComponent().grabFocus()
    time.sleep(0.3)
    pyatspi.Registry.generateKeyboardEvent(XK_RETURN, None, pyatspi.KEY_SYM)
    return box


def box_length(box):
    return box.queryText().characterCount


def wait_until(cond, what, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if cond():
            return
        time.sleep(0.2)
    fail(what)


def main():
    global PROGRAM
    build_program, build_tools = sys.argv[1], sys.argv[2]
    tmp = tempfile.mkdtemp()
    PROGRAM = os.path.join(tmp, "program")
    os.makedirs(os.path.join(PROGRAM, "pictures", "logos"))
    for name in ("KivoShell", "KivoAdmin", "product.ini"):
        shutil.copy(os.path.join(build_program, name), PROGRAM)
    write_logo(os.path.join(PROGRAM, "pictures", "logos", "logo.bmp"))
    data = os.path.join(tmp, "common", "Vamor Research", "KIVO Vavu", "5.0")
    os.makedirs(data)
    template = os.path.join(data, "KIVORuzaEmptyDatabase.mdb")
    shutil.copy(os.path.join(build_program, "Data", "KIVORuzaEmptyDatabase.mdb"), template)
    subprocess.run([os.path.join(build_tools, "kivo-set-admin-password"), template], input=PASSWORD.encode(),
                   check=True)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               LC_ALL="en_GB.UTF-8", LANG="en_GB.UTF-8", KIVO_COMMON_APPDATA=os.path.join(tmp, "common"),
               LD_LIBRARY_PATH=build_program)
    env.pop("KIVO_LAUNCH_TOKEN", None)
    os.environ.update(env)

    # 0. A locale whose short dates do not read day first: the box, then the end; nothing written.
    regional = ("If you cannot choose a suitable Short Date Format in your region you could consider changing your "
                "region to 'English (United Kingdom)' on your computer - this this will allow you to alter the "
                "Short Date Style to a suitable one.\n\nPlease alter the appropriate settings in your desktop's "
                "region and language (locale) settings.")
    for locale, shown, country in (("en_US.UTF-8", "M/d/yy", "United States"), ("C", "d MMM yyyy", "Default")):
        text = ("This software needs your computer to be configured to use a Short Date Format of either dd/MM/yy "
                "or dd/MM/yyyy.\n\nIt is currently set to %s.\n\nYour computer's configured regional setting is "
                "%s.\n\n" % (shown, country)) + regional
        shell = subprocess.Popen([os.path.join(PROGRAM, "KivoShell")], env=dict(env, LC_ALL=locale, LANG=locale))
        answer_box(text)
        try:
            shell.wait(15)
        except subprocess.TimeoutExpired:
            fail("the shell did not end after the date format box (%s)" % locale)
        if sorted(os.listdir(data)) != ["KIVORuzaEmptyDatabase.mdb"]:
            fail("the refused start wrote into the data folder: %r" % os.listdir(data))
    step("en_US and C are refused with the date format box; nothing written")

    # 1. Three wrong passwords end the shell without the menu.
    shell = subprocess.Popen([os.path.join(PROGRAM, "KivoShell")], env=env)
    wait_for(named(pyatspi.ROLE_LABEL, "Password Screen"), "first password screen", "KivoShell")
    for attempt in (1, 2):
        box = type_password("wrong %d" % attempt)
        answer_box("The password you have entered is incorrect!")
        wait_until(lambda: box_length(box) == 0, "the box was not emptied after a rejection")
    step("first password screen empties the box after a rejection")
    type_password("wrong 3")
    answer_box("You have entered 3 incorrect passwords.")
    try:
        shell.wait(15)
    except subprocess.TimeoutExpired:
        fail("the shell did not end after three wrong passwords")
    if program_running("KivoAdmin") is not None:
        fail("a module started after three wrong passwords")
    step("third wrong password ends the shell")
    if not os.path.isfile(os.path.join(data, "KIVORuzaData.mdb")):
        fail("the working database was not made from the template")

    # 2. The right password opens the menu; a refused write test starts nothing.
    shell = subprocess.Popen([os.path.join(PROGRAM, "KivoShell")], env=env)
    wait_for(named(pyatspi.ROLE_LABEL, "Password Screen"), "first password screen", "KivoShell")
    type_password(PASSWORD)
    admin_button = wait_for(named(pyatspi.ROLE_PUSH_BUTTON, "Administration and Reports"), "start-up menu",
                            "KivoShell", timeout=30)
    step("right password opens the menu")
    probe = os.path.join(data, "test.txt")
    os.makedirs(probe)  # the probe file cannot be written: the folder refuses it
    press(admin_button)
    wait_for(lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(
        "The folder below needs to have Read, Write and Modify permissions"), "'Attention required' box", "KivoShell")
    press(wait_for(named(pyatspi.ROLE_PUSH_BUTTON, "OK"), "OK of 'Attention required'", "KivoShell"))
    time.sleep(1.5)
    if program_running("KivoAdmin") is not None or shell.poll() is not None:
        fail("a refused write test started a module or ended the shell")
    step("unwritable data folder: 'Attention required', nothing started")
    os.rmdir(probe)

    # 3. Administration and Reports: test.txt, KivoAdmin with the launch argument, its menu.
    press(admin_button)
    try:
        shell.wait(15)
    except subprocess.TimeoutExpired:
        fail("the shell did not end after starting KivoAdmin")
    with open(probe, "rb") as f:
        if f.read() != b"TEST\n":
            fail("test.txt does not hold one line TEST")
    wait_until(lambda: program_running("KivoAdmin") == ["739154"], "KivoAdmin was not started with the launch argument")
    quit_button = wait_for(named(pyatspi.ROLE_PUSH_BUTTON, "Quit"), "KivoAdmin's menu", "KivoAdmin", timeout=30)
    step("KivoAdmin started with the launch argument shows its menu; test.txt holds TEST")

    # 4. KivoAdmin's Quit brings back the shell with the return argument and its return screen.
    press(quit_button)
    wait_until(lambda: program_running("KivoShell") == ["482"], "KivoAdmin's Quit did not start the shell with 482")
    wait_until(lambda: program_running("KivoAdmin") is None, "KivoAdmin did not end after Quit")
    wait_for(named(pyatspi.ROLE_LABEL, "Password verification Screen"), "return password screen", "KivoShell")
    box = type_password("wrong 1")
    answer_box("The password you have entered is incorrect!")
    time.sleep(0.5)
    if box_length(box) != len("wrong 1"):
        fail("the return password screen did not keep the wrong text")
    step("return password screen keeps the wrong text")
    type_password(PASSWORD)
    exit_button = wait_for(named(pyatspi.ROLE_PUSH_BUTTON, "Exit"), "start-up menu again", "KivoShell", timeout=30)
    press(exit_button)
    wait_until(lambda: program_running("KivoShell") is None, "the shell did not end on Exit")
    step("return password accepted, menu again, Exit ends the shell")

    # 5. KivoAdmin started by hand with the launch argument but no token does not open.
    admin = subprocess.Popen([os.path.join(PROGRAM, "KivoAdmin"), "739154"], env=env)
    try:
        admin.wait(15)
    except subprocess.TimeoutExpired:
        fail("KivoAdmin without the token stayed open")
    wait_until(lambda: program_running("KivoShell") == ["482"], "KivoAdmin without the token did not hand back")
    for n in nodes(named(pyatspi.ROLE_PUSH_BUTTON, "Quit"), "KivoAdmin"):
        fail("KivoAdmin without the token showed its menu")
    step("KivoAdmin with the launch argument but no token hands back to the shell")
    for pid in list_programs():
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    shutil.rmtree(tmp, ignore_errors=True)
    print("PASS: the road walked with the real programs")


if __name__ == "__main__":
    main()
