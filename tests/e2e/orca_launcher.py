# Starts Debian's Orca as its own program does, less the check that no
# other Orca of this user runs: the test's Orca lives on a private bus and
# display, with settings of its own, and must neither stop nor wait for
# another. `orca --replace` would end every other Orca of the user.
import os
import sys

sys.argv = ['orca']
from orca import orca  # noqa: E402

manager = orca.getSettingsManager()
if not manager:
    sys.exit("no Orca settings manager")
manager.activate(os.path.join(os.environ['HOME'], 'orca'), {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
