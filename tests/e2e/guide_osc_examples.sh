#!/usr/bin/env bash
# Every oscsend example in the user guide gets an answer from the running app, and
# none of them an "/error".

source "$(dirname "$0")/harness.sh"
GUIDE="$(dirname "$0")/../../docs/user-guide.md"

e2e_start_jack
e2e_start_display
e2e_start_app "$E2E_APP"

e2e_enable_osc

mapfile -t examples < <(grep -E '^oscsend localhost 9000 ' "$GUIDE" | sed 's/ *#.*$//')
((${#examples[@]} >= 5)) || e2e_fail "the guide has too few oscsend examples"

# answers_since LINES: the replies after the first LINES of the feedback, but the pongs.
answers_since() {
    tail -n +$(($1 + 1)) "$E2E_TMP/feedback.txt" | grep -vF "/pong" || true
}

# answered_since LINES PONGS: whether the ping sent after an example is answered, and
# so everything the example caused at once, and the example has an answer of its own.
answered_since() {
    (($(e2e_replies "/pong") > $2)) && [[ -n $(answers_since "$1") ]]
}

for example in "${examples[@]}"; do
    before=$(wc -l < "$E2E_TMP/feedback.txt")
    pongs=$(e2e_replies "/pong")
    eval "$example"
    oscsend localhost 9000 /ping
    e2e_wait_until 20 "an answer to: $example" answered_since "$before" "$pongs" || true
    answers=$(answers_since "$before")
    [[ -n "$answers" ]] || e2e_fail "no answer to: $example"
    grep -q "/error" <<< "$answers" && e2e_fail "an error for: $example"
    echo "ok: $example"
done

echo "PASS: every OSC example of the guide is answered"
