#!/usr/bin/python3
"""The Android launcher icon: the classic white didozi before the classic cola bottle, on the
shop's warm button, drawn with the skins' own shapes and renderer (tools/gen_skin_content.py),
written as android/app/src/main/res/mipmap-*/ic_launcher.png for every screen density.
  tools/gen_launcher_icon.py [RES_DIR]
"""
import os
import sys

from PIL import Image, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_skin_content as skins  # noqa: E402

RES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "android", "app", "src", "main", "res")
# Launcher icon sizes in pixels per density bucket (48 dp).
DENSITIES = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}


def shadow_of(picture, blur, strength=0.35):
    s = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    s.putalpha(picture.getchannel("A").point(lambda a: int(a * strength)))
    return s.filter(ImageFilter.GaussianBlur(blur))


def icon(size=512):
    img = skins.rounded_button(size, (1.0, 0.97, 0.86), (1.0, 0.84, 0.52), (0.95, 0.62, 0.2))
    cola = skins.render(skins.bottle("#4A2413", "#E8202A", "#E8202A", "#FFFFFF"), int(size * 0.8), (15, 12), 0.85)
    candy = skins.render([skins.lozenge("#F7F4EE")], int(size * 0.62), (20, 35), 0.55)
    for picture, x, y in ((cola, 0.26, 0.06), (candy, 0.05, 0.4)):
        at = (int(size * x), int(size * y))
        img.alpha_composite(shadow_of(picture, size / 60), (at[0] + size // 80, at[1] + size // 40))
        img.alpha_composite(picture, at)
    return img


def main():
    master = icon()
    for density, px in DENSITIES.items():
        folder = os.path.join(RES, f"mipmap-{density}")
        os.makedirs(folder, exist_ok=True)
        master.resize((px, px), Image.LANCZOS).save(os.path.join(folder, "ic_launcher.png"), optimize=True)


if __name__ == "__main__":
    main()
