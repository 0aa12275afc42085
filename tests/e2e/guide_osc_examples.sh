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

for example in "${examples[@]}"; do
    before=$(wc -l < "$E2E_TMP/feedback.txt")
    eval "$example"
    sleep 0.3
    after=$(wc -l < "$E2E_TMP/feedback.txt")
    ((after > before)) || e2e_fail "no answer to: $example"
    tail -n $((after - before)) "$E2E_TMP/feedback.txt" | grep -q "/error" && e2e_fail "an error for: $example"
    echo "ok: $example"
done

echo "PASS: every OSC example of the guide is answered"
