// The JVM test's way into the game: native methods of tw.jvmtest.GameProbe that make the game's
// own NativeUtils calls and read what the main thread takes from the Java callbacks.

#include <jni.h>

#include <string>

#include "NativeUtils.h"
#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"

namespace {

std::string Copy(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string copy(chars != nullptr ? chars : "");
    if (chars != nullptr) env->ReleaseStringUTFChars(s, chars);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_tw_jvmtest_GameProbe_submitScore(JNIEnv* env, jclass, jstring id,
                                                             jlong score) {
    NativeUtils::submitScore(Copy(env, id).c_str(), static_cast<long>(score));
}

JNIEXPORT void JNICALL Java_tw_jvmtest_GameProbe_unlockAchievement(JNIEnv* env, jclass,
                                                                   jstring id) {
    NativeUtils::unlockAchievement(Copy(env, id).c_str());
}

JNIEXPORT void JNICALL Java_tw_jvmtest_GameProbe_showLeaderboards(JNIEnv*, jclass) {
    NativeUtils::showLeaderboards();
}

JNIEXPORT void JNICALL Java_tw_jvmtest_GameProbe_showAchievements(JNIEnv*, jclass) {
    NativeUtils::showAchievements();
}

JNIEXPORT void JNICALL Java_tw_jvmtest_GameProbe_buy(JNIEnv* env, jclass, jstring id) {
    NativeUtils::Buy(Copy(env, id).c_str());
}

JNIEXPORT void JNICALL Java_tw_jvmtest_GameProbe_repeatCalls(JNIEnv*, jclass, jint times) {
    for (jint i = 0; i < times; ++i) {
        NativeUtils::submitScore("LB_EVENT3", i);
        NativeUtils::unlockAchievement("ACH_COMMON_1");
        NativeUtils::showLeaderboards();
        NativeUtils::showAchievements();
        NativeUtils::Buy("coin_10");
    }
}

// What the purchase check does on the main thread: take one whole pair, then clear it as the
// check does once it has forwarded the result.
JNIEXPORT jobjectArray JNICALL Java_tw_jvmtest_GameProbe_takePurchase(JNIEnv* env, jclass) {
    if (!TakePurchaseResult()) return nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray pair = env->NewObjectArray(2, stringClass, nullptr);
    jstring data = env->NewStringUTF(stringPurchaseData.c_str());
    jstring signature = env->NewStringUTF(stringDataSignature.c_str());
    env->SetObjectArrayElement(pair, 0, data);
    env->SetObjectArrayElement(pair, 1, signature);
    env->DeleteLocalRef(data);
    env->DeleteLocalRef(signature);
    env->DeleteLocalRef(stringClass);
    stringPurchaseData.clear();
    stringDataSignature.clear();
    return pair;
}

JNIEXPORT jint JNICALL Java_tw_jvmtest_GameProbe_nationCode(JNIEnv*, jclass) {
    return g_NationCode;
}

}  // extern "C"
