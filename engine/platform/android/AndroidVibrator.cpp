// The Android vibrator: the activity's "vibrator" system service, reached through JNI. Built only
// for Android; the references are taken once, on first use, and kept as global references.
#if defined(__ANDROID__)
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Vibrator.h"

namespace engine {

namespace {

// Each request asks Env() first and then checks its own method ID, so a missing service or Java
// method turns that request into a no-op, and HasVibrator into false.
class AndroidVibrator : public Vibrator {
 public:
  AndroidVibrator() {
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
    // Returning here leaves every member null, which the other methods take as no vibrator.
    if (!env || !activity) {
      Log::Warning("vibrator: no activity; vibration is off");
      return;
    }
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID getSystemService =
        env->GetMethodID(activityClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring name = env->NewStringUTF("vibrator");
    jobject service = getSystemService ? env->CallObjectMethod(activity, getSystemService, name) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (service) {
      // A local reference does not outlive the native call, while this object is used across many,
      // so the service is held by a global one.
      vibrator_ = env->NewGlobalRef(service);
      jclass vibratorClass = env->GetObjectClass(service);
      // The signature picks the Java overload: (J)V takes one long, ([JI)V a long array and an
      // int.
      vibrate_ = env->GetMethodID(vibratorClass, "vibrate", "(J)V");
      vibratePattern_ = env->GetMethodID(vibratorClass, "vibrate", "([JI)V");
      cancel_ = env->GetMethodID(vibratorClass, "cancel", "()V");
      hasVibrator_ = env->GetMethodID(vibratorClass, "hasVibrator", "()Z");
      if (env->ExceptionCheck()) env->ExceptionClear();
      env->DeleteLocalRef(vibratorClass);
      env->DeleteLocalRef(service);
    } else {
      Log::Warning("vibrator: the activity has no vibrator service");
    }
    // Local references last until native code returns to Java, which can take long on SDL's main
    // thread, so they are freed by hand. That includes the activity, which SDL hands out as a new
    // local reference.
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(activity);
  }

  ~AndroidVibrator() override {
    // Without a service Env() gives null, and there is nothing to release.
    if (JNIEnv* env = Env(); env && vibrator_) env->DeleteGlobalRef(vibrator_);
  }

  bool HasVibrator() override {
    JNIEnv* env = Env();
    if (!env || !hasVibrator_) return false;
    const bool has = env->CallBooleanMethod(vibrator_, hasVibrator_);
    Clear(env);
    return has;
  }

  void Vibrate(std::int64_t milliseconds) override {
    JNIEnv* env = Env();
    if (!env || !vibrate_) return;
    env->CallVoidMethod(vibrator_, vibrate_, static_cast<jlong>(milliseconds));
    Clear(env);
  }

  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
    JNIEnv* env = Env();
    if (!env || !vibratePattern_) return;
    jlongArray array = env->NewLongArray(static_cast<jsize>(pattern.size()));
    // The values are copied into jlong elements, the type SetLongArrayRegion reads. A pattern {0,
    // 100, 50, 200} starts at once, runs 100 ms, rests 50 ms and runs 200 ms.
    std::vector<jlong> values(pattern.begin(), pattern.end());
    env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    env->CallVoidMethod(vibrator_, vibratePattern_, array, static_cast<jint>(repeat));
    // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so it can
    // come before Clear.
    env->DeleteLocalRef(array);
    Clear(env);
  }

  void Cancel() override {
    JNIEnv* env = Env();
    if (!env || !cancel_) return;
    env->CallVoidMethod(vibrator_, cancel_);
    Clear(env);
  }

 private:
  // A JNIEnv belongs to one thread, so it is fetched for each request and never stored.
  JNIEnv* Env() const { return vibrator_ ? static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()) : nullptr; }
  // A Java exception (no permission, a device without a motor) must not stay pending.
  static void Clear(JNIEnv* env) {
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      Log::Warning("vibrator: the service refused a request");
    }
  }

  // Global reference owned by this object; null means that no service was found.
  jobject vibrator_ = nullptr;
  // Method IDs are not references and need no release; each is null when its lookup failed.
  jmethodID vibrate_ = nullptr;
  jmethodID vibratePattern_ = nullptr;
  jmethodID cancel_ = nullptr;
  jmethodID hasVibrator_ = nullptr;
};

}  // namespace

std::shared_ptr<Vibrator> Vibrator::MakePlatformProvider() { return std::make_shared<AndroidVibrator>(); }

}  // namespace engine
#endif
