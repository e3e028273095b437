#!/usr/bin/env bash
# The README's procmail recipe, run by the real procmail on messages made by
# Python's email package: a relayed letter is recorded by the real zunt,
# decoded and without its password; one zunt refuses (an unknown race) stays
# in the mailbox; six deliveries at once are all recorded. Through the
# receive recipe, the maildrop rule and the fetchmail line a mailed report is
# filed, a relayed letter recorded, and a message for nobody kept.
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

# The README's block between its markers, without the fence lines.
readme_block() {
  awk -v begin="<!-- $1: begin -->" -v end="<!-- $1: end -->" '$0 == begin {on = 1; next} $0 == end {on = 0} on' \
    "$readme" | grep -v '^```'
}

export HOME=$home XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset DISPLAY

# A game and its races made from a report, and the player's race.
cp "$corpus/Andromeda/turn004/Draco.rep" "$ws/!!Import/"
"$zunt" import --create-games >/dev/null || fail "zunt import --create-games"
printf '[NOW]\r\nYouRaceNow=Draco\r\n' >>"$ws/Andromeda/Andromeda.ini"

# The recipe as the README gives it.
readme_block "procmail recipe" >"$rc"
grep -q '| zunt letter incoming' "$rc" || fail "no recipe between the README's markers"

# The manual page gives the same recipe.
LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou "$manpage" 2>/dev/null |
  awk '/# Zunt: letters relayed/ {on = 1} on {sub(/^ +/, ""); print} on && /^}$/ {exit}' >"$tmp/man-recipe"
sed 's/^ *//' "$rc" | cmp -s - "$tmp/man-recipe" || fail "the manual page's recipe differs: $(sed 's/^ *//' "$rc" | diff - "$tmp/man-recipe")"
# And every line of the other recipes.
man_text=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou "$manpage" 2>/dev/null | sed 's/^ *//')
for block in "procmail receive recipe" "maildrop rule" "fetchmail line"; do
  while IFS= read -r line; do
    line=$(sed 's/^ *//' <<<"$line")
    [ -z "$line" ] || grep -qxF -- "$line" <<<"$man_text" || fail "the manual page lacks this line of the $block: $line"
  done < <(readme_block "$block")
done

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

# Messages as a mail server hands them on, made by Python's email package:
#   message report NAME REPORT         a report attached, as the server mails it
#   message text NAME SUBJECT TEXT     a KOI8-R text message
message() {
  python3 - "$tmp/messages" "$@" <<'PY' || fail "making the message $2"
import email.policy
import os
import sys
from email.message import EmailMessage

out, kind, name = sys.argv[1:4]
msg = EmailMessage()
msg["From"] = "server@example.org"
msg["To"] = "player@example.org"
msg["Message-ID"] = "<%s@example.org>" % name
if kind == "report":
    msg["Subject"] = "Andromeda report"
    msg.set_content("Your report is attached.\n")
    with open(sys.argv[4], "rb") as f:
        msg.add_attachment(f.read(), maintype="application", subtype="octet-stream",
                           filename=os.path.basename(sys.argv[4]))
else:
    msg["Subject"] = sys.argv[4]
    msg.set_content(sys.argv[5], charset="koi8-r", cte="8bit")
with open(os.path.join(out, name + ".eml"), "wb") as f:
    f.write(msg.as_bytes(policy=email.policy.default))
PY
}

# Each way of receiving: a report mailed as an attachment is filed as it was
# sent, a relayed letter recorded, and a message with nothing for Zunt left
# for the mailbox (or the server). $1: the report; $2: its filed name;
# $3: the relaying race; $4: the name of the messages; $5: how to deliver.
receives_each_kind() {
  local report=$1 filed=$2 race=$3 name=$4 deliver_with=$5 before
  before=$(stored "$race")
  message report "$name-report" "$report"
  message text "$name-relay" "[GNG] Andromeda message relay $race" "Письмо через $name."$'\n'
  message text "$name-chat" "Lunch?" "Not for Zunt ($name)."$'\n'
  "$deliver_with" "$name-report" "$name-relay" "$name-chat"
  [ -f "$ws/Andromeda/$filed" ] || fail "$name: the mailed report was not filed: $(ls -R "$ws/Andromeda")"
  cmp -s "$ws/Andromeda/$filed" "$report" || fail "$name: the filed report differs from the one mailed"
  local want="Письмо через $name."
  [ -n "$before" ] && want="$before"$'\n'"$want"
  [ "$(stored "$race")" = "$want" ] || fail "$name: $race's letters: $(stored "$race")"
}

# The README's procmail receive recipe.
readme_block "procmail receive recipe" >"$rc"
grep -q '| zunt receive' "$rc" || fail "no receive recipe between the README's markers"
by_procmail() {
  for m in "$@"; do deliver "$tmp/messages/$m.eml" || fail "procmail exit $? on $m"; done
  mbox_has 'Andromeda report' && fail "the report's message was delivered to the mailbox too"
  mbox_has 'Lunch?' || fail "a message with nothing for Zunt is not in the mailbox"
  [ "$(grep -c 'Program failure (1) of "zunt"' "$log")" -eq 2 ] || fail "zunt receive did not exit 1 on a message for nobody"
}
receives_each_kind "$corpus/Andromeda/turn005/Draco.rep" Draco/005-Draco.rep Corvus procmail by_procmail

# The README's maildrop rule, in a filter file of the test's own that
# first names the mailbox, home and path a real delivery would give.
mailfilter=$tmp/mailfilter
{
  printf 'DEFAULT="%s"\nHOME="%s"\nPATH="%s"\n' "$tmp/maildrop.mbox" "$home" "$(dirname "$zunt"):/usr/bin:/bin"
  readme_block "maildrop rule"
} >"$mailfilter"
chmod 600 "$mailfilter"
grep -q '"| zunt receive"' "$mailfilter" || fail "no maildrop rule between the README's markers"
by_maildrop() {
  for m in "$@"; do
    maildrop "$mailfilter" <"$tmp/messages/$m.eml" >>"$tmp/maildrop.log" 2>&1 || fail "maildrop exit $? on $m"
  done
  grep -q '^Subject: Andromeda report$' "$tmp/maildrop.mbox" && fail "maildrop delivered the report's message too"
  grep -q '^Subject: Lunch?$' "$tmp/maildrop.mbox" || fail "maildrop did not deliver the message for nobody"
  [ "$(grep -c '^Subject: ' "$tmp/maildrop.mbox")" -eq 1 ] || fail "maildrop delivered more than the message for nobody"
}
receives_each_kind "$corpus/Andromeda/turn005/Lupus.rep" Lupus/005-Lupus.rep Aquila maildrop by_maildrop

# The README's fetchmail line, fetching from a POP3 server on loopback: what
# zunt took is deleted on the server, what it did not take stays there.
fetchmail_line=$(readme_block "fetchmail line")
eval "set -- $fetchmail_line"
[ "${1:-}" = fetchmail ] || fail "no fetchmail line between the README's markers"
shift
by_fetchmail() {
  local box=$tmp/pop3 port server
  mkdir -p "$box"
  for m in "$@"; do cp "$tmp/messages/$m.eml" "$box/"; done
  python3 "$(dirname "$0")/pop3_server.py" "$box" player secret >"$tmp/pop3.port" &
  server=$!
  for _ in $(seq 50); do [ -s "$tmp/pop3.port" ] && break; sleep 0.1; done
  port=$(cat "$tmp/pop3.port")
  printf 'poll 127.0.0.1 with proto POP3 port %s user "player" there with password "secret" is "%s" here sslproto ""\n' \
    "$port" "$(id -un)" >"$home/.fetchmailrc"
  chmod 600 "$home/.fetchmailrc"
  HOME="$home" PATH="$(dirname "$zunt"):/usr/bin:/bin" fetchmail "${fetchmail_args[@]}" --nosyslog -f "$home/.fetchmailrc" \
    >"$tmp/fetchmail.log" 2>&1
  local status=$?
  kill "$server"
  [ "$status" -eq 0 ] || { cat "$tmp/fetchmail.log"; fail "fetchmail exit $status"; }
  [ "$(ls "$box")" = "fetchmail-chat.eml" ] || fail "the server keeps: $(ls "$box")"
}
fetchmail_args=("$@")
receives_each_kind "$corpus/Andromeda/turn006/Draco.rep" Draco/006-Draco.rep Zorgons fetchmail by_fetchmail

# The passwords reached no file of the store, in any of their encodings.
for form in "секрет" "$(printf 'секрет' | iconv -t KOI8-R)" "$(printf 'секрет' | iconv -t CP1251)"; do
  if grep -qaF "$form" "$ws"/Zunt.db*; then fail "a password is in the store"; fi
done
echo "procmail, maildrop, fetchmail: letters recorded, mailed reports filed, refusals delivered, six at once taken"
