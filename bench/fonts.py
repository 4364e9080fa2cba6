"""The fonts a desktop row sees: the machine's own, or the machine's and a
desktop's usual fonts. A desktop's fonts are Debian's font packages unpacked
into a folder of the build (`apt-get download`, never installed), made visible
through a private fontconfig file that includes the machine's configuration,
so that the machine's fonts stay what every other program sees."""

import glob
import os
import subprocess
from dataclasses import dataclass

from progress import progress

MACHINE = "machine"


@dataclass(frozen=True)
class FontSet:
    name: str
    packages: tuple  # Debian packages added to the machine's fonts


FONT_SETS = {
    MACHINE: FontSet(MACHINE, ()),
    # What a desktop installs for the world's scripts.
    "noto": FontSet("noto", ("fonts-noto-core", "fonts-noto-cjk")),
    # Every Noto family and weight Debian packs.
    "all-noto": FontSet("all-noto", ("fonts-noto-core", "fonts-noto-cjk", "fonts-noto-extra",
                                     "fonts-noto-ui-core", "fonts-noto-ui-extra")),
}

CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>{cache}</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
{dirs}
</fontconfig>
"""


@dataclass(frozen=True)
class Fonts:
    """A font set made ready: the variables that show it to a program, and
    how many fonts fontconfig lists with them."""
    name: str
    env: dict
    count: int


def prepare(font_set, folder):
    """Unpacks the set's packages below `folder` once, writes its fontconfig
    file and fills its cache, as a desktop's cache is filled before any
    program starts."""
    env = {}
    if font_set.packages:
        dirs = [_unpacked(package, os.path.join(folder, "packages")) for package in font_set.packages]
        config = os.path.join(folder, f"{font_set.name}.conf")
        with open(config, "w") as out:
            out.write(CONFIG.format(cache=os.path.join(folder, "cache", font_set.name),
                                    dirs="\n".join(f"  <dir>{path}</dir>" for path in dirs)))
        env["FONTCONFIG_FILE"] = config
        subprocess.run(["fc-cache"], env={**os.environ, **env}, check=True, capture_output=True)
    listed = subprocess.run(["fc-list"], env={**os.environ, **env}, check=True, capture_output=True, text=True)
    return Fonts(font_set.name, env, len(listed.stdout.splitlines()))


def _unpacked(package, folder):
    """The fonts folder of the package unpacked below `folder`."""
    target = os.path.abspath(os.path.join(folder, package))
    if not os.path.isdir(target):
        downloads = os.path.join(folder, "downloads")
        os.makedirs(downloads, exist_ok=True)
        progress(f"fetching {package} (unpacked into {target}, not installed)")
        subprocess.run(["apt-get", "download", "-q", package], cwd=downloads, check=True, capture_output=True)
        deb = sorted(glob.glob(os.path.join(downloads, f"{package}_*.deb")))[-1]
        subprocess.run(["dpkg-deb", "-x", deb, target + ".new"], check=True)
        os.rename(target + ".new", target)
    return os.path.join(target, "usr", "share", "fonts")
