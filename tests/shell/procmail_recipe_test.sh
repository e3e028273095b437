#!/usr/bin/env bash
# The README's procmail recipe, run by the real procmail on messages made by
# Python's email package: a relayed letter is recorded by the real zunt,
# decoded and without its password; one zunt refuses (an unknown race) stays
# in the mailbox; six deliveries at once are all recorded; through the
# receive recipe a mailed report is filed and a message for nobody kept.
set -u
zunt=$1 readme=$2 fixtures=$3 corpus=$4 manpage=$5
tmp=$(mktemp -d)
trap '[ -n "${KEEP_TMP:-}" ] || rm -rf "$tmp"' EXIT
home=$tmp/home
ws=$home/Zunt
mbox=$tmp/mbox
log=$tmp/procmail.log
rc=$tmp/procmailrc
mkdir -p "$ws/!!Import" "$tmp/runtime" "$tmp/messages"
chmod 700 "$tmp/runtime"
fail() {
  echo "FAIL: $*"
  [ -f "$log" ] && cat "$log"
  exit 1
}

export HOME=$home XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset DISPLAY

# A game and its races made from a report, and the player's race.
cp "$corpus/Andromeda/turn004/Draco.rep" "$ws/!!Import/"
"$zunt" import --create-games >/dev/null || fail "zunt import --create-games"
printf '[NOW]\r\nYouRaceNow=Draco\r\n' >>"$ws/Andromeda/Andromeda.ini"

# The recipe as the README gives it.
awk '/<!-- procmail recipe: begin -->/ {on = 1; next} /<!-- procmail recipe: end -->/ {on = 0} on' "$readme" |
  grep -v '^```' >"$rc"
grep -q '| zunt letter incoming' "$rc" || fail "no recipe between the README's markers"

# The manual page gives the same recipe.
LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou "$manpage" 2>/dev/null |
  awk '/# Zunt: letters relayed/ {on = 1} on {sub(/^ +/, ""); print} on && /^}$/ {exit}' >"$tmp/man-recipe"
sed 's/^ *//' "$rc" | cmp -s - "$tmp/man-recipe" || fail "the manual page's recipe differs: $(sed 's/^ *//' "$rc" | diff - "$tmp/man-recipe")"

python3 - "$tmp/messages" <<'PY' || fail "making the messages"
import email.policy
import os
import sys
from email.message import EmailMessage

out = sys.argv[1]

def write(name, subject, text, charset, cte):
    msg = EmailMessage()
    msg["From"] = "server@example.org"
    msg["To"] = "player@example.org"
    msg["Subject"] = subject
    msg["Message-ID"] = "<%s@example.org>" % name
    msg.set_content(text, charset=charset, cte=cte)
    # LF line ends, as a mail server hands a message to procmail.
    with open(os.path.join(out, name + ".eml"), "wb") as f:
        f.write(msg.as_bytes(policy=email.policy.default))

encodings = [("koi8-r", "8bit"), ("windows-1251", "quoted-printable"), ("utf-8", "base64")]
for i, race in enumerate(["Aquila", "Lupus", "Vulpecula", "Corvus", "Cygnus", "Zorgons"], start=1):
    charset, cte = encodings[i % 3]
    write("six%d" % i, "[GNG] Andromeda message relay %s" % race,
          "#galaxy Andromeda %s секрет\nПисьмо %d от %s.\n" % (race, i, race), charset, cte)
write("unknown", "[GNG] Andromeda message relay Pegasus", "Письмо неизвестной расы.\n", "koi8-r", "8bit")
write("other", "Hello", "Not for Zunt.\n", "utf-8", "8bit")
PY

deliver() {
  procmail -m HOME="$home" PATH="$(dirname "$zunt"):/usr/bin:/bin" DEFAULT="$mbox" ORGMAIL="$mbox" \
    LOGFILE="$log" VERBOSE=on "$rc" <"$1"
}

# What the store holds, read from its SQLite file.
stored() {
  python3 - "$ws/Zunt.db" "$1" <<'PY'
import sqlite3
import sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
for (text,) in db.execute("SELECT MAIL FROM Mails WHERE ITSIN = 1 AND RACESLAVE = ? ORDER BY NUM", (sys.argv[2],)):
    print(text.replace("\r\n", "\n"))
PY
}

mbox_has() { [ -f "$mbox" ] && grep -q "^Subject: $1\$" "$mbox"; }

# The relay letter the server wrote, in KOI8-R.
deliver "$fixtures/relay_koi8r.eml" || fail "procmail exit $? on the relay letter"
expected=$'Привет, Лупус!\nПредлагаю мир на десять ходов.'
[ "$(stored Lupus)" = "$expected" ] || fail "Lupus's letter stored as: $(stored Lupus)"
mbox_has '\[GNG\] Andromeda message relay Lupus' && fail "the recorded letter was delivered to the mailbox too"

# An unknown race: zunt exits 1, so procmail delivers the message as usual.
deliver "$tmp/messages/unknown.eml" || fail "procmail exit $? on the unknown race"
grep -q 'Program failure (1) of "zunt"' "$log" || fail "zunt did not exit 1 for an unknown race"
grep -q 'Раса = "Pegasus" не найдена' "$log" || fail "zunt's refusal is not in procmail's log"
mbox_has '\[GNG\] Andromeda message relay Pegasus' || fail "the refused letter is not in the mailbox"
[ -z "$(stored Pegasus)" ] || fail "a letter of an unknown race was recorded"

# A message that is no relay letter never reaches zunt.
deliver "$tmp/messages/other.eml" || fail "procmail exit $? on another message"
mbox_has 'Hello' || fail "another message is not in the mailbox"

# Six deliveries at once: each run waits for the one before it.
pids=()
for i in 1 2 3 4 5 6; do
  deliver "$tmp/messages/six$i.eml" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "procmail exit $? in the six deliveries"; done
i=0
for race in Aquila Lupus Vulpecula Corvus Cygnus Zorgons; do
  i=$((i + 1))
  want="Письмо $i от $race."
  [ "$race" = Lupus ] && want="$expected"$'\n'"$want"
  letters=$(stored "$race")
  [ "$letters" = "$want" ] || fail "$race's letters stored as: $letters"
done
[ "$(grep -c '^Subject: ' "$mbox")" -eq 2 ] || fail "the mailbox holds more than the two messages for it"

# The README's receive recipe: a report mailed as an attachment is filed, a
# relayed letter recorded, and a message with nothing for Zunt delivered.
awk '/<!-- procmail receive recipe: begin -->/ {on = 1; next} /<!-- procmail receive recipe: end -->/ {on = 0} on' \
  "$readme" | grep -v '^```' >"$rc"
grep -q '| zunt receive' "$rc" || fail "no receive recipe between the README's markers"
python3 - "$tmp/messages" "$corpus/Andromeda/turn005/Draco.rep" <<'PY' || fail "making the receive messages"
import email.policy
import os
import sys
from email.message import EmailMessage

out, report = sys.argv[1], sys.argv[2]
msg = EmailMessage()
msg["From"] = "server@example.org"
msg["To"] = "player@example.org"
msg["Subject"] = "Andromeda turn 5 report"
msg["Message-ID"] = "<report5@example.org>"
msg.set_content("Your report is attached.\n")
with open(report, "rb") as f:
    msg.add_attachment(f.read(), maintype="application", subtype="octet-stream", filename="Draco.rep")
with open(os.path.join(out, "report5.eml"), "wb") as f:
    f.write(msg.as_bytes(policy=email.policy.default))
for name, subject, text in [("relay7", "[GNG] Andromeda message relay Corvus", "Письмо через receive.\n"),
                            ("chat", "Lunch?", "Not for Zunt either.\n")]:
    m = EmailMessage()
    m["From"] = "someone@example.org"
    m["Subject"] = subject
    m["Message-ID"] = "<%s@example.org>" % name
    m.set_content(text, charset="koi8-r", cte="8bit")
    with open(os.path.join(out, name + ".eml"), "wb") as f:
        f.write(m.as_bytes(policy=email.policy.default))
PY
deliver "$tmp/messages/report5.eml" || fail "procmail exit $? on the report message"
filed=("$ws"/Andromeda/Draco/005-*.rep)
[ -f "${filed[0]}" ] || fail "the mailed report was not filed: $(ls -R "$ws/Andromeda")"
cmp -s "${filed[0]}" "$corpus/Andromeda/turn005/Draco.rep" || fail "the filed report differs from the one mailed"
mbox_has 'Andromeda turn 5 report' && fail "the report's message was delivered to the mailbox too"
deliver "$tmp/messages/relay7.eml" || fail "procmail exit $? on the relayed letter"
[ "$(stored Corvus)" = $'Письмо 4 от Corvus.\nПисьмо через receive.' ] || fail "Corvus's letters: $(stored Corvus)"
deliver "$tmp/messages/chat.eml" || fail "procmail exit $? on a message for nobody"
mbox_has 'Lunch?' || fail "a message with nothing for Zunt is not in the mailbox"
[ "$(grep -c 'Program failure (1) of "zunt"' "$log")" -eq 2 ] || fail "zunt receive did not exit 1 on a message for nobody"

# The passwords reached no file of the store, in any of their encodings.
for form in "секрет" "$(printf 'секрет' | iconv -t KOI8-R)" "$(printf 'секрет' | iconv -t CP1251)"; do
  if grep -qaF "$form" "$ws"/Zunt.db*; then fail "a password is in the store"; fi
done
echo "procmail recipes: letters recorded, a mailed report filed, refusals delivered, six at once taken"
