import json, re, shutil, os
R='/work/wt/sound/'
def edit(p, old, new, count=1):
    p=R+p; s=open(p).read(); assert old in s, (p, old); s=s.replace(old,new,count); open(p,'w').write(s)
# new files from /tmp/wip
for root,_,files in os.walk('/tmp/wip'):
    for f in files:
        if f=='apply.py': continue
        src=os.path.join(root,f); dst=R+os.path.relpath(src,'/tmp/wip')
        os.makedirs(os.path.dirname(dst),exist_ok=True); shutil.copy(src,dst)
# app: --scene N
edit('app/AppOptions.h','  std::string contentDir;\n','  std::string contentDir;\n  int scene = 0;                     // build index of the first scene\n')
edit('app/AppOptions.cpp','''         "  --content DIR''','''         "  --scene N             start in build scene N (0 the game, 1 the stage list, 2 the rope list)\\n"
         "  --content DIR''')
edit('app/AppOptions.cpp','''    else if (a == "--content") o.contentDir = need(i, a);''','''    else if (a == "--content") o.contentDir = need(i, a);
    else if (a == "--scene") {
      const double n = ToDouble(a, need(i, a));
      if (n != static_cast<int>(n) || n < 0 || n > 2) throw std::invalid_argument("--scene needs 0, 1 or 2");
      o.scene = static_cast<int>(n);
    }''')
edit('app/main.cpp','    engine::SceneManager::LoadSceneNow(0);','    engine::SceneManager::LoadSceneNow(o.scene);')
# coins only on a gain of gold, not on the counter's first showing or a purchase
edit('src/audio/AudioHandler.cpp','''    goldToken = goldSource->OnGetGoldEvent().Subscribe([self](int, float) {
      if (self && self->AudioDefinition()) self->OnSFXPlayOneShot(self->AudioDefinition()->EndRewardCoinCollideClip());
    });''','''    goldToken = goldSource->OnGetGoldEvent().Subscribe([self](int total, float) {
      if (!self) return;
      // The first event shows the loaded total; only a gain after it rings the coins.
      const bool gain = self->lastGold && total > *self->lastGold;
      self->lastGold = total;
      if (gain && self->AudioDefinition()) self->OnSFXPlayOneShot(self->AudioDefinition()->EndRewardCoinCollideClip());
    });''')
edit('src/audio/AudioHandler.h','''  std::vector<double> soundingUntil;''','''  std::vector<double> soundingUntil;
  std::optional<int> lastGold;''')
# the moments of the finish and the shop
def add_include(p, after, inc):
    s=open(R+p).read()
    if inc in s: return
    edit(p, after, after+inc)
edit('src/goal/BottleHandler.cpp','''void BottleHandler::ExpandWaitAndShrink() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;''','''void BottleHandler::ExpandWaitAndShrink() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::BottleSwellClip);''')
edit('src/goal/GoalController.cpp','''  if (hasErupted) return;
  hasErupted = true;''','''  if (hasErupted) return;
  hasErupted = true;
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::EruptionClip);''')
edit('src/shop/ShopHandler.cpp','''  gm->AddGold(-price, 1.0f, true);
  gm->SaveBoughtSkin(skinType);''','''  gm->AddGold(-price, 1.0f, true);
  gm->SaveBoughtSkin(skinType);
  Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::PurchaseClip);''')
for p in ['src/goal/BottleHandler.cpp','src/goal/GoalController.cpp','src/shop/ShopHandler.cpp']:
    s=open(R+p).read()
    first=re.search(r'#include "[^"]+"\n', s).group(0)
    if '"audio/AudioHandler.h"' not in s:
        edit(p, first, first+'\n#include "audio/AudioHandler.h"\n')
edit('src/shop/SilhouetteHandler.cpp','''        if (self->titleText) self->titleText->SetText("UNLOCKED!");''','''        Audio::AudioHandler::PlaySfx(&Audio::AudioDefinition::UnlockClip);
        if (self->titleText) self->titleText->SetText("UNLOCKED!");''')
s=open(R+'src/shop/SilhouetteHandler.cpp').read()
first=re.search(r'#include "[^"]+"\n', s).group(0)
if '"audio/AudioHandler.h"' not in s: edit('src/shop/SilhouetteHandler.cpp', first, first+'\n#include "audio/AudioHandler.h"\n')
