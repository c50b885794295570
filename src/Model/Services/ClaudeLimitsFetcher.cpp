#include "Model/Services/ClaudeLimitsFetcher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale.h>
#include <sstream>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "Core/UsageParsing.h"
#include "Model/Services/LogReader.h"

namespace vanto {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Everything a sign-in holds. Deliberately without any printing: its fields are secrets.
struct ClaudeLimitsFetcher::Credentials {
    std::string token;
    std::optional<std::string> plan;
    TimePoint expires;
    bool canRenew = false;
    std::string raw; // the stored secret exactly as read: compared before and written back in a renewal
    std::optional<std::string> refreshToken;
    std::vector<std::string> scopes;
};

namespace {

constexpr const char* kDefaultService = "Claude Code-credentials";

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr)) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// One code point from UTF-8; 0 bytes taken when the bytes are not UTF-8.
std::size_t decode(const unsigned char* p, std::size_t n, char32_t& cp) {
    const unsigned char c = p[0];
    std::size_t len = c < 0x80             ? 1
                      : (c & 0xE0) == 0xC0 ? 2
                      : (c & 0xF0) == 0xE0 ? 3
                      : (c & 0xF8) == 0xF0 ? 4
                                           : 0;
    if (len == 0 || len > n) return 0;
    cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return len;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Unicode lower case that does not depend on the user's locale.
std::string lowercased(const std::string& s) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t left = s.size();
    while (left > 0) {
        char32_t cp = 0;
        const std::size_t n = decode(p, left, cp);
        if (n == 0) { // not UTF-8: kept as it is
            out += char(*p);
            ++p;
            --left;
            continue;
        }
        char32_t lower = cp;
        if (cp < 0x80)
            lower = char32_t(std::tolower(int(cp)));
        else if (utf8)
            lower = char32_t(towlower_l(wint_t(cp), utf8));
        encode(lower, out);
        p += n;
        left -= n;
    }
    return out;
}

std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : s) {
        if (c == at) {
            if (!piece.empty()) parts.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) parts.push_back(std::move(piece));
    return parts;
}

json parse(const std::string& text) {
    return json::parse(text, nullptr, /*allow_exceptions=*/false);
}

std::optional<double> number(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double d = it->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Milliseconds since 1970 for a point some seconds from now; nothing when it does not fit.
std::optional<std::int64_t> millisecondsAfter(double nowSeconds, double seconds) {
    const double ms = (nowSeconds + seconds) * 1000.0;
    if (!std::isfinite(ms) || !(ms > -9.2e18 && ms < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(ms);
}

// Milliseconds since 1970 as a time point; 1970 when out of the clock's range.
TimePoint fromMilliseconds(double ms) {
    if (!std::isfinite(ms) || !(ms > -9.2e12 && ms < 9.2e12)) return TimePoint{};
    return TimePoint(
        std::chrono::duration_cast<SystemClock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

double secondsSince1970(TimePoint t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

} // namespace

std::vector<ClaudeLimitsFetcher::Place> ClaudeLimitsFetcher::places() {
    std::vector<std::string> roots;
    for (const auto& r : LogReader::claudeRoots())
        roots.push_back(r.string());
    return places(roots, LogReader::homeFolder().string());
}

std::vector<ClaudeLimitsFetcher::Place>
ClaudeLimitsFetcher::places(const std::vector<std::string>& projectsFolders, const std::string& home) {
    std::vector<std::string> folders;
    for (const auto& projects : projectsFolders) {
        std::string normal = fs::path(projects).lexically_normal().string();
        while (normal.size() > 1 && normal.back() == '/')
            normal.pop_back();
        folders.push_back(fs::path(normal).parent_path().string());
    }
    const std::string homeClaude = home + "/.claude";
    folders.push_back(homeClaude);
    std::vector<std::string> unique;
    for (auto& f : folders)
        if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
    std::sort(unique.begin(), unique.end());

    std::vector<Place> out;
    for (const auto& folder : unique) {
        if (folder == homeClaude)
            out.push_back({folder, kDefaultService, home + "/.claude.json"});
        else
            out.push_back({folder, std::string(kDefaultService) + "-" + sha256Hex(folder).substr(0, 8),
                           folder + "/.claude.json"});
    }
    return out;
}

std::optional<std::string> ClaudeLimitsFetcher::email(const std::string& accountFile) {
    std::ifstream in(accountFile, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const json root = parse(text);
    if (!root.is_object()) return std::nullopt;
    auto account = root.find("oauthAccount");
    if (account == root.end() || !account->is_object()) return std::nullopt;
    auto address = account->find("emailAddress");
    if (address == account->end() || !address->is_string()) return std::nullopt;
    return address->get<std::string>();
}

std::optional<ClaudeLimitsFetcher::Credentials> ClaudeLimitsFetcher::credentials(const Place& place) {
    auto secret = m_store.secret(place.item());
    if (!secret) return std::nullopt;
    const json root = parse(*secret);
    if (!root.is_object()) return std::nullopt;
    auto oauth = root.find("claudeAiOauth");
    if (oauth == root.end() || !oauth->is_object()) return std::nullopt;
    auto token = oauth->find("accessToken");
    if (token == oauth->end() || !token->is_string()) return std::nullopt;

    Credentials c;
    c.token = token->get<std::string>();
    c.expires = fromMilliseconds(number(*oauth, "expiresAt").value_or(0));
    if (auto r = oauth->find("refreshToken");
        r != oauth->end() && r->is_string() && !r->get<std::string>().empty())
        c.refreshToken = r->get<std::string>();
    if (auto p = oauth->find("subscriptionType"); p != oauth->end() && p->is_string())
        c.plan = p->get<std::string>();
    c.canRenew = c.refreshToken.has_value() && !oauth->contains("loginEnded");
    if (auto s = oauth->find("scopes");
        s != oauth->end() && s->is_array() &&
        std::all_of(s->begin(), s->end(), [](const json& v) { return v.is_string(); }))
        for (const auto& v : *s)
            c.scopes.push_back(v.get<std::string>());
    c.raw = std::move(*secret);
    return c;
}

ClaudeLimitsFetcher::Renewal ClaudeLimitsFetcher::renew(Credentials& held, const Place& place,
                                                        const ClaudeEndpoints& endpoints) {
    const CredentialItem item = place.item();
    if (!held.refreshToken) return Renewal::failed;
    const auto account = m_store.account(item);
    if (!account) return Renewal::failed;
    // The held secret may be seconds old: writing it back over a sign-in that the tool renewed in the
    // meantime would throw away the tool's new refresh token. Only an unchanged item is touched.
    if (m_store.secret(item) != held.raw) return Renewal::failed;
    if (!m_store.setSecret(item, *account, held.raw)) return Renewal::failed;

    json body = {{"grant_type", "refresh_token"},
                 {"refresh_token", *held.refreshToken},
                 {"client_id", endpoints.clientID}};
    if (!held.scopes.empty()) {
        std::string scope;
        for (const auto& s : held.scopes)
            scope += (scope.empty() ? "" : " ") + s;
        body["scope"] = scope;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = endpoints.tokenURL;
    request.timeout = Seconds(20);
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body.dump(-1, ' ', false, json::error_handler_t::replace);

    if (cancelled() || m_store.secret(item) != held.raw) return Renewal::failed;
    const auto answer = m_http.send(request);
    if (!answer) return Renewal::failed;
    if (answer->status == 400 || answer->status == 401)
        return answer->body.find("invalid_grant") != std::string::npos ? Renewal::signedOut : Renewal::failed;
    if (answer->status != 200) return Renewal::failed;

    const json reply = parse(answer->body);
    if (!reply.is_object()) return Renewal::failed;
    auto access = reply.find("access_token");
    const auto expiresIn = number(reply, "expires_in");
    if (access == reply.end() || !access->is_string() || !expiresIn) return Renewal::failed;
    json secret = parse(held.raw);
    if (!secret.is_object() || !secret.contains("claudeAiOauth") || !secret["claudeAiOauth"].is_object())
        return Renewal::failed;

    const double now = secondsSince1970(m_clock.now());
    const auto expiresAt = millisecondsAfter(now, *expiresIn);
    if (!expiresAt) return Renewal::failed;
    json& oauth = secret["claudeAiOauth"];
    oauth["accessToken"] = access->get<std::string>();
    if (auto r = reply.find("refresh_token"); r != reply.end() && r->is_string()) oauth["refreshToken"] = *r;
    oauth["expiresAt"] = *expiresAt;
    if (auto refreshIn = number(reply, "refresh_token_expires_in")) {
        const auto refreshAt = millisecondsAfter(now, *refreshIn);
        if (!refreshAt) return Renewal::failed;
        oauth["refreshTokenExpiresAt"] = *refreshAt;
    }
    if (auto s = reply.find("scope"); s != reply.end() && s->is_string() && !s->get<std::string>().empty())
        oauth["scopes"] = split(s->get<std::string>(), ' ');
    const std::string text = secret.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!m_store.setSecret(item, *account, text)) return Renewal::failed;

    held.token = oauth["accessToken"].get<std::string>();
    held.expires = fromMilliseconds(double(*expiresAt));
    held.raw = text;
    held.refreshToken = oauth["refreshToken"].is_string()
                            ? std::optional(oauth["refreshToken"].get<std::string>())
                            : std::nullopt;
    return Renewal::renewed;
}

ClaudeLimitsState ClaudeLimitsFetcher::fetch(const Credentials& c, const ClaudeEndpoints& endpoints) {
    HttpRequest request;
    request.url = endpoints.usageURL;
    request.timeout = Seconds(15);
    request.headers = {{"Authorization", "Bearer " + c.token},
                       {"anthropic-beta", "oauth-2025-04-20"},
                       {"User-Agent", "Tessaryl"}};
    request.cancelled = m_cancelled;
    if (cancelled()) return ClaudeLimitsState::failed();
    const auto answer = m_http.send(request);
    if (!answer) return ClaudeLimitsState::failed();
    if (answer->status == 200) {
        if (auto limits = UsageParsing::claudeLimits(answer->body))
            return ClaudeLimitsState::ok(*limits, c.plan);
        return ClaudeLimitsState::failed();
    }
    if (answer->status == 401)
        return c.canRenew ? ClaudeLimitsState::expired() : ClaudeLimitsState::signedOut();
    return ClaudeLimitsState::failed();
}

ClaudeLimitsState ClaudeLimitsFetcher::fetchPlace(const Place& place, Credentials first,
                                                  const ClaudeEndpoints& endpoints) {
    std::optional<Credentials> held = std::move(first);
    bool renewalTried = false;
    auto renewNow = [&] {
        renewalTried = true;
        switch (renew(*held, place, endpoints)) {
        case Renewal::renewed:
            break; // renew() updated the held credentials
        case Renewal::signedOut:
            held->canRenew = false;
            break;
        case Renewal::failed:
            break;
        }
    };
    const auto now = m_clock.now();
    if (held->expires <= now + std::chrono::seconds(60) && held->canRenew) renewNow();

    ClaudeLimitsState state;
    if (held->expires > now + std::chrono::seconds(30))
        state = fetch(*held, endpoints);
    else
        state = held->canRenew ? ClaudeLimitsState::expired() : ClaudeLimitsState::signedOut();

    if (state.kind == ClaudeLimitsState::Kind::expired && held->canRenew && !renewalTried) {
        // The tool may have renewed the sign-in itself since it was read.
        if (auto fresh = credentials(place); fresh && fresh->raw != held->raw) {
            held = std::move(fresh);
            state = fetch(*held, endpoints);
        }
        if (state.kind == ClaudeLimitsState::Kind::expired) {
            if (held->canRenew) renewNow();
            state = held->canRenew ? fetch(*held, endpoints) : ClaudeLimitsState::signedOut();
        }
    }
    return state;
}

std::vector<ClaudeAccount> ClaudeLimitsFetcher::fetchAll(const ClaudeEndpoints& endpoints) {
    return fetchAll(endpoints, places());
}

std::vector<ClaudeAccount> ClaudeLimitsFetcher::fetchAll(const ClaudeEndpoints& endpoints,
                                                         const std::vector<Place>& places) {
    std::vector<ClaudeAccount> accounts;
    for (const auto& place : places) {
        if (cancelled()) break;
        auto held = credentials(place);
        if (!held) continue;
        ClaudeAccount account;
        account.folder = place.folder;
        if (auto address = email(place.configFile)) {
            const auto pieces = split(*address, '@');
            account.label = pieces.empty() ? std::string() : pieces.front();
            account.id = lowercased(*address);
        } else {
            account.label = fs::path(place.folder).filename().string();
            account.id = place.folder;
        }
        account.state = fetchPlace(place, std::move(*held), endpoints);
        auto same = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const ClaudeAccount& a) { return a.id == account.id; });
        if (same == accounts.end())
            accounts.push_back(std::move(account));
        else if (account.state.kind == ClaudeLimitsState::Kind::ok)
            *same = std::move(account);
    }
    return accounts;
}

} // namespace vanto
