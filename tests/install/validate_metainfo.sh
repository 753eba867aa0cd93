#!/usr/bin/env bash
# Validates AppStream metadata as appstreamcli does, but passes a file whose only warnings say
# that an optional fact is missing: Vistrel has no homepage and names no developer, and newer
# AppStream warns about the first (Debian 13's does, Debian 12's does not). Every other warning
# or error still fails.
#   validate_metainfo.sh FILE
set -euo pipefail
file=$1
missing_optional_facts="url-homepage-missing developer-info-missing"

report=$(appstreamcli validate --no-net --format=yaml "$file") || true
# Each issue is a YAML list item holding its tag and severity, in either order.
blocking=$(awk -v tolerated="$missing_optional_facts" '
  BEGIN { split(tolerated, tags, " "); for (i in tags) missing_optional[tags[i]] = 1 }
  function judge() {
    if ((severity == "error" || severity == "warning") && !(tag in missing_optional))
      found = found (found == "" ? "" : " ") tag
    tag = severity = ""
  }
  /^- / { judge() }
  /^(- |  )tag: / { tag = $NF }
  /^(- |  )severity: / { severity = $NF }
  END { judge(); print found }' <<<"$report")

if ! grep -q '^Passed: ' <<<"$report" || [ -n "$blocking" ]; then
  printf '%s\n' "$report"
  echo "$file does not validate: ${blocking:-appstreamcli gave no verdict}"
  exit 1
fi
