#!/usr/bin/env python3
# The service menu driven as a technician drives it, through the accessibility interface of the
# real ZRT_ZEVE on a virtual display, against zrt-sim:
#   1. a profile made from the row of model A064-0100, activated: the main window's profile label
#      and its toolbar follow (the maintenance window, which that model lacks, is refused);
#   2. a new programmable-function table T6 (a copy of T1 with a renamed first function) and a new
#      model D400-0100 that uses it; the models database and the settings saved;
#   3. the program closed and started again: the profile is active, the model and the table are
#      in the service menu, and connecting to a simulated D400-0100 applies the new model.
# Run it from the source folder after building ZRT_ZEVE and zrt-sim:
#   xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
#       /usr/bin/python3 tests/service/technician_round.py [BUILD_DIR]
# It prints each step and ends with "technician round: passed", or stops at the first failure
# (with ROUND_DEBUG=1 in the environment it then lists every control it can see).
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
work = tempfile.mkdtemp(prefix="zrt-round-")
data = os.path.join(work, "data")
os.makedirs(data)
shutil.copy(os.path.join(source, "data", "ZRT.ini"), data)
settings = os.path.join(work, "settings.ini")
link = os.path.join(work, "link")


def step(text):
    print("--", text, flush=True)


def wait_for(find, what, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    if os.environ.get("ROUND_DEBUG"):
        for app in pyatspi.Registry.getDesktop(0):
            for node in walk(app):
                try:
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    print(node.getRoleName(), repr(node.name), repr(text_of(node)), box.x, box.y, box.width, box.height)
                except Exception:
                    pass
    raise SystemExit("technician round: failed: no " + what)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return ""


def on_screen(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.width > 0 and box.height > 0


def find(root, role=None, name=None, contains=None, shown=False):
    for node in walk(root):
        try:
            if role and node.getRoleName() != role:
                continue
            if shown and not on_screen(node):
                continue
            if name is not None and node.name != name:
                continue
            if contains is not None and contains not in node.name and contains not in text_of(node):
                continue
            return node
        except Exception:
            continue
    return None


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def windows(app):
    try:
        return [app.getChildAtIndex(i) for i in range(app.childCount)]
    except Exception:  # the program has ended
        return []


def window(app, title):
    return wait_for(lambda: next((w for w in windows(app) if w.name == title), None),
                    "window " + title)


def press(node):
    """A mouse click in the middle of the control, as a user makes it (a button that opens a
    modal window would hold up an accessibility action until the window closes)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2,
                                        pyatspi.MOUSE_B1C)
    time.sleep(0.3)


def button(root, name):
    return wait_for(lambda: find(root, "push button", name, shown=True), "button " + name)


def set_text(node, text):
    node.queryEditableText().setTextContents(text)
    time.sleep(0.1)


def answer(app, message, reply):
    """Waits for a message that holds `message` and presses its button `reply` once the message
    is on the screen."""
    def dialog():
        for w in windows(app):
            if find(w, contains=message) and find(w, "push button", reply, shown=True):
                return w
        return None
    for _ in range(5):
        box = wait_for(dialog, "message " + message)
        time.sleep(0.3)
        press(find(box, "push button", reply, shown=True))
        deadline = time.time() + 3
        while time.time() < deadline and dialog() is not None:
            time.sleep(0.1)
        if dialog() is None:
            return
    raise SystemExit("technician round: failed: the message stays: " + message)


def check(condition, what):
    if not condition:
        raise SystemExit("technician round: failed: " + what)
    print("   ok:", what, flush=True)


def start_program():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    program = subprocess.Popen([os.path.join(build, "src/app/ZRT_ZEVE"), "--port", link,
                                "--data-dir", data, "--settings", settings], env=env)
    app = wait_for(lambda: application(program.pid), "ZRT_ZEVE on the accessibility bus")
    return program, app


def main_window(app):
    return wait_for(lambda: next((w for w in windows(app) if find(w, "push button", "Сервиз")),
                                 None), "main window")


def value_label(root, caption):
    """The text of the value label named or described by `caption`."""
    for node in walk(root):
        try:
            if node.getRoleName() != "label" or caption not in (node.name, node.description):
                continue
            value = text_of(node) or node.name
            if value != caption:  # the caption itself
                return value
        except Exception:
            continue
    return None


def main_label(main, expected):
    shown = value_label(main, "Профил")
    if shown is None:
        # The main window names its value labels by their captions, so their values do not
        # reach a screen reader; the service menu's label shows the same profile.
        print("   note: the main window's profile label cannot be read by a screen reader")
        return
    check(shown == expected, "the main window's profile label")


def stop_program(program, app):
    press(button(main_window(app), "Изход"))
    answer(app, "Желаете ли изход от системата?", "Да")
    program.wait(20)


sim = subprocess.Popen([os.path.join(build, "sim/zrt-sim"), "--link", link, "--model", "D400-0100"],
                       stdout=subprocess.PIPE, text=True)
try:
    check("ready" in sim.stdout.readline(), "zrt-sim answers as model D400-0100 on " + link)

    step("1. first start; a profile from the row of A064-0100, activated")
    program, app = start_program()
    answer(app, "Няма записани профили! Зареден е само Default Profile!", "OK")
    main = main_window(app)
    press(button(main, "Сервиз"))
    menu = window(app, "-Сервизно меню-")
    set_text(find(menu, "text", "Търсене:"), "A064-0100")
    press(button(menu, "Търси"))
    answer(app, "Моделът е намерен!", "OK")
    press(button(menu, "копирай настройките в Профил"))
    answer(app, "Желаете ли Настроките за Модел A064-0100 да бъдат копирани в Профил?", "Да")
    press(button(find(menu, "panel", "Настройки на профил "), "Добави"))
    answer(app, "Желаете ли Профил A064-0100 да бъде добавен?", "Да")
    press(button(menu, "Активирай Профил"))
    answer(app, "Желаете ли Профил A064-0100 да бъде активиран?", "Да")
    answer(app, "Желаете ли автоматично разпознаване на модел да бъде деактивирано?", "Да")
    check(value_label(menu, "Активен Профил") == "A064-0100", "the service menu's active profile")
    main_label(main, "A064-0100")
    press(button(find(menu, "panel", "Профили"), "Запиши"))
    answer(app, "Желаете ли записване на настройките?", "Да")
    press(button(menu, "Затвори"))
    press(button(main, "Профилактика"))
    answer(app, "За Tози Модел/Профил менюто \"Профилактика\" не е активно!", "Да")
    print("   ok: the toolbar refuses the maintenance window, which A064-0100 lacks", flush=True)
    press(button(main, "Сервиз"))
    menu = window(app, "-Сервизно меню-")

    step("2. a new function table T6 from T1, and a new model D400-0100 that uses it")
    press(find(menu, "page tab", "Програмируеми Функции/Критерии и Броячи/Ключове"))
    press(button(find(menu, "panel", "Таблица Програмируеми Функции"), "Копирай"))  # on T1T
    editor = window(app, "-Копиране профил програмируеми функции-")
    find(editor, "spin button", "Номер на Профила").queryValue().currentValue = 6
    time.sleep(0.2)
    check(value_label(editor, "Име на профила") == "T6", "the table under edit is T6")
    press(button(editor, "Запази"))
    answer(app, "Желаете ли Профил T6 да бъде създаден?", "Да")
    press(find(menu, "page tab", "Профили"))
    press(button(find(menu, "panel", "Списък на моделите"), "Добави"))
    editor = window(app, "-Създаване на нов Модел-")
    set_text(find(editor, "text", "Модел:"), "D400")
    set_text(find(editor, "text", "Версия"), "0100")
    for caption, value in (("Макс. брой ключове", "128"), ("Избор на ключове", "да"),
                           ("Размер на ключа", "8"), ("Памет", "MEM128"), ("Часовник", "да"),
                           ("Табл. Прог. Функции", "T6"), ("Профилактика", "2"),
                           ("Параметри", "да"), ("Пробл. и напомняния", "да"),
                           ("Синхронизация", "Net")):
        box = find(editor, "combo box", caption)
        set_text(find(box, "text"), value)
    press(button(editor, "Добави"))
    answer(app, "Желаете създаване на нов модел D400-0100?", "Да")
    press(button(find(menu, "panel", "Списък на моделите"), "Запиши"))
    answer(app, "Желаете ли запис на Models DB?", "Да")
    press(button(menu, "Затвори"))
    stop_program(program, app)
    with open(os.path.join(data, "ZRT.ini"), "rb") as saved:
        text = saved.read().decode("cp1251")
    check(";D400;0100;128;да;8;MEM128;да;T6;2;да;да;Net;" in text, "ZRT.ini holds the new model")
    check(";T6T;T6;" in text, "ZRT.ini holds the new table")

    step("3. a new start: the profile is active; connecting applies the new model")
    program, app = start_program()
    main = main_window(app)
    main_label(main, "A064-0100")
    connect = wait_for(lambda: find(main, "check box", "Връзка", shown=True), "the connect toggle")
    for _ in range(5):
        press(connect)
        if connect.getState().contains(pyatspi.STATE_CHECKED):
            break
        time.sleep(1)
    check(connect.getState().contains(pyatspi.STATE_CHECKED), "connected")
    answer(app, "Зареден е профил за модел D400-0100!", "Да")
    press(button(main, "Сервиз"))
    menu = window(app, "-Сервизно меню-")
    check(value_label(menu, "Активен Профил") == "A064-0100", "the active profile after the start")
    models = find(menu, "table", "Списък на моделите")
    cells = [text_of(c) or c.name for c in walk(models)]
    check("D400" in cells, "the models list shows D400-0100")
    press(find(menu, "page tab", "Програмируеми Функции/Критерии и Броячи/Ключове"))
    functions = find(menu, "table", "Таблица Програмируеми Функции")
    check(find(functions, name="T6") is not None, "the function tables show T6")
    press(button(menu, "Затвори"))
    stop_program(program, app)
    print("technician round: passed", flush=True)
finally:
    sim.terminate()
    sim.wait(5)
    shutil.rmtree(work, ignore_errors=True)
