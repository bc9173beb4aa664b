#include "JniPlatformServices.h"

namespace {

constexpr const char* kUtilsClass = "com/Morvanta/utils/NativeUtils";
constexpr const char* kActivityClass = "com/google/example/games/basegameutils/BaseGameActivity";

// A failed lookup leaves a pending Java exception; clearing it is what makes the skip silent.
bool Cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

struct StaticMethod {
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

StaticMethod FindStatic(JNIEnv* env, const char* cls, const char* name, const char* signature) {
    StaticMethod m;
    m.cls = env->FindClass(cls);
    if (m.cls == nullptr || Cleared(env)) return {};
    m.id = env->GetStaticMethodID(m.cls, name, signature);
    if (m.id == nullptr || Cleared(env)) {
        env->DeleteLocalRef(m.cls);
        return {};
    }
    return m;
}

void CallWithString(JNIEnv* env, const char* name, const std::string& text) {
    StaticMethod m = FindStatic(env, kUtilsClass, name, "(Ljava/lang/String;)V");
    if (m.id == nullptr) return;
    jstring arg = env->NewStringUTF(text.c_str());
    env->CallStaticVoidMethod(m.cls, m.id, arg);
    Cleared(env);
    env->DeleteLocalRef(arg);
    env->DeleteLocalRef(m.cls);
}

void CallVoid(JNIEnv* env, const char* name) {
    StaticMethod m = FindStatic(env, kUtilsClass, name, "()V");
    if (m.id == nullptr) return;
    env->CallStaticVoidMethod(m.cls, m.id);
    Cleared(env);
    env->DeleteLocalRef(m.cls);
}

}  // namespace

JNIEnv* JniPlatformServices::env() const {
    JNIEnv* env = nullptr;
    if (vm_ == nullptr) return nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return nullptr;
}

void JniPlatformServices::submitScore(const std::string& leaderboardId, long long score) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    StaticMethod m = FindStatic(e, kUtilsClass, "submitScore", "(Ljava/lang/String;J)V");
    if (m.id == nullptr) return;
    jstring id = e->NewStringUTF(leaderboardId.c_str());
    e->CallStaticVoidMethod(m.cls, m.id, id, static_cast<jlong>(score));
    Cleared(e);
    e->DeleteLocalRef(id);
    e->DeleteLocalRef(m.cls);
}

void JniPlatformServices::unlockAchievement(const std::string& achievementId) {
    if (JNIEnv* e = env()) CallWithString(e, "unlockAchievement", achievementId);
}

void JniPlatformServices::showLeaderboards() {
    if (JNIEnv* e = env()) CallVoid(e, "showLeaderboards");
}

void JniPlatformServices::showAchievements() {
    if (JNIEnv* e = env()) CallVoid(e, "showAchievements");
}

void JniPlatformServices::buy(const std::string& productId) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    StaticMethod getActivity = FindStatic(e, kActivityClass, "getActivity", "()Ljava/lang/Object;");
    if (getActivity.id == nullptr) return;
    jobject activity = e->CallStaticObjectMethod(getActivity.cls, getActivity.id);
    if (activity == nullptr || Cleared(e)) {
        e->DeleteLocalRef(getActivity.cls);
        return;
    }
    jmethodID buyMethod = e->GetMethodID(getActivity.cls, "Buy", "(Ljava/lang/String;)V");
    if (buyMethod != nullptr && !Cleared(e)) {
        jstring id = e->NewStringUTF(productId.c_str());
        e->CallVoidMethod(activity, buyMethod, id);
        Cleared(e);
        e->DeleteLocalRef(id);
    }
    e->DeleteLocalRef(activity);
    e->DeleteLocalRef(getActivity.cls);
}
