// Stand-in for the NDK's <jni.h> (tools/android-like.sh): the JNI types and the JNIEnv calls the
// game makes, with the NDK's C++ signatures. Declared only: nothing compiled on it is linked.
#pragma once

#include <stdint.h>

typedef uint8_t jboolean;
typedef int32_t jint;
typedef int64_t jlong;
typedef jint jsize;

#ifdef __cplusplus
class _jobject {};
class _jclass : public _jobject {};
class _jstring : public _jobject {};
class _jarray : public _jobject {};
class _jlongArray : public _jarray {};
typedef _jobject* jobject;
typedef _jclass* jclass;
typedef _jstring* jstring;
typedef _jlongArray* jlongArray;

struct _jmethodID;
typedef struct _jmethodID* jmethodID;

struct _JNIEnv {
  jclass GetObjectClass(jobject obj);
  jmethodID GetMethodID(jclass clazz, const char* name, const char* sig);
  jstring NewStringUTF(const char* bytes);
  jobject CallObjectMethod(jobject obj, jmethodID methodID, ...);
  jboolean CallBooleanMethod(jobject obj, jmethodID methodID, ...);
  void CallVoidMethod(jobject obj, jmethodID methodID, ...);
  jboolean ExceptionCheck();
  void ExceptionClear();
  jobject NewGlobalRef(jobject obj);
  void DeleteGlobalRef(jobject globalRef);
  void DeleteLocalRef(jobject localRef);
  jlongArray NewLongArray(jsize length);
  void SetLongArrayRegion(jlongArray array, jsize start, jsize len, const jlong* buf);
};
typedef _JNIEnv JNIEnv;
#else
#error "the stand-in jni.h declares the C++ interface only"
#endif
