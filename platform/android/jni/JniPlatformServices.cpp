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
    // Clear before testing the result: a failed lookup returns null with the exception pending.
    m.cls = env->FindClass(cls);
    if (Cleared(env) || m.cls == nullptr) return {};
    m.id = env->GetStaticMethodID(m.cls, name, signature);
    if (Cleared(env) || m.id == nullptr) {
        env->DeleteLocalRef(m.cls);
        return {};
    }
    return m;
}

// A Java string for the length of one call.
class LocalString {
  public:
    LocalString(JNIEnv* env, const std::string& text)
        : env_(env), ref_(env->NewStringUTF(text.c_str())) {}
    ~LocalString() { env_->DeleteLocalRef(ref_); }
    LocalString(const LocalString&) = delete;
    LocalString& operator=(const LocalString&) = delete;
    [[nodiscard]] jstring get() const { return ref_; }

  private:
    JNIEnv* env_;
    jstring ref_;
};

// Looks up the static method `name` of the utils class and hands it to `call`; an exception the
// call leaves is cleared like a failed lookup.
template <class Call>
void CallUtils(JNIEnv* env, const char* name, const char* signature, Call call) {
    StaticMethod m = FindStatic(env, kUtilsClass, name, signature);
    if (m.id == nullptr) return;
    call(m);
    Cleared(env);
    env->DeleteLocalRef(m.cls);
}

void CallWithString(JNIEnv* env, const char* name, const std::string& text) {
    CallUtils(env, name, "(Ljava/lang/String;)V", [&](const StaticMethod& m) {
        LocalString arg(env, text);
        env->CallStaticVoidMethod(m.cls, m.id, arg.get());
    });
}

void CallVoid(JNIEnv* env, const char* name) {
    CallUtils(env, name, "()V",
              [env](const StaticMethod& m) { env->CallStaticVoidMethod(m.cls, m.id); });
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
    CallUtils(e, "submitScore", "(Ljava/lang/String;J)V", [&](const StaticMethod& m) {
        LocalString id(e, leaderboardId);
        e->CallStaticVoidMethod(m.cls, m.id, id.get(), static_cast<jlong>(score));
    });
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
    if (Cleared(e) || activity == nullptr) {
        e->DeleteLocalRef(getActivity.cls);
        return;
    }
    // The app's activity is a subclass; "Buy" is declared there, not on the base class.
    jclass activityClass = e->GetObjectClass(activity);
    jmethodID buyMethod = e->GetMethodID(activityClass, "Buy", "(Ljava/lang/String;)V");
    if (!Cleared(e) && buyMethod != nullptr) {
        LocalString id(e, productId);
        e->CallVoidMethod(activity, buyMethod, id.get());
        Cleared(e);
    }
    e->DeleteLocalRef(activityClass);
    e->DeleteLocalRef(activity);
    e->DeleteLocalRef(getActivity.cls);
}
