#!/usr/bin/env bash
# Makes the screenshots in packaging/screenshots/ from the built program on a
# private Xvfb display, as the real-display test sees it: the start window,
# a round won along a spoke, the analysis of a position and the review of a
# won round, at 1x and 2x.
# Run after a build in build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/packaging/screenshots"
mkdir -p "$out"
TESSARIND_SCREENSHOT_DIR="$out" "$root/build/tests/e2e_test" \
    --gtest_filter='Scale/FixedTexts.KeepClearOfTheirEdgesOnScreen/x100:Scale/FixedTexts.KeepClearOfTheirEdgesOnScreen/x200:Scale/RealDisplay.AnalysisAndReviewByRealInput/*'
ls "$out"
