#!/bin/sh
# Stands in for the system opener: records each URL it is asked to open, one per line.
printf '%s\n' "$*" >>"${TOLVANE_E2E_OPENER_LOG:-/tmp/tolvane-e2e-opener.log}"
