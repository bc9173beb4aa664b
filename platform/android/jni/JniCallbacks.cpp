// The entry points the app's Java side calls. They may run on any Java thread: the country is one
// integer written once at start, and the purchase pair goes through the locked hand-over.

#include <jni.h>

#include <memory>
#include <string>

#include "JniPlatformServices.h"
#include "shared/NationCode.h"
#include "shared/PurchaseHandOver.h"

namespace {

// Copies a Java string and releases its characters; a null string reads as `ifNull`.
std::string CopyJavaString(JNIEnv* env, jstring s, const char* ifNull) {
    if (s == nullptr) return ifNull;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) return ifNull;
    std::string copy(chars);
    env->ReleaseStringUTFChars(s, chars);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    SetPlatformServices(std::make_unique<JniPlatformServices>(vm));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_Morvanta_utils_UtilActivity_getNetworkCountry(JNIEnv* env, jobject,
                                                                              jstring country) {
    std::string code = CopyJavaString(env, country, "");
    OnNetworkCountry(code.c_str());
}

// A missing purchase data string is a failed purchase, reported like the store's own "error".
JNIEXPORT void JNICALL Java_com_google_example_games_basegameutils_BaseGameActivity_BuyResult(
    JNIEnv* env, jobject, jstring purchaseData, jstring signature) {
    std::string data = CopyJavaString(env, purchaseData, "error");
    std::string sig = CopyJavaString(env, signature, "");
    DeliverPurchaseResult(std::move(data), std::move(sig));
}

}  // extern "C"
