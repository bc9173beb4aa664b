/*
 * Holds the look of the pages as one string constant, which Page in SitePages.cpp copies into the
 * style element of the head.
 */
#pragma once
// The site's one style sheet, sent inside each page so a page is one request.

namespace server::site {

// The class names boards, n, top and empty must match those written in SitePages.cpp. The text is
// inserted unescaped, so it must not contain a closing style tag. Inside the 960px main, 928px
// remain after padding: two 380px sections and a 16px gap fit in a row, three do not.
inline constexpr const char* kSiteStyle = R"css(
*{box-sizing:border-box}
body{margin:0;font-family:"Noto Sans KR","NanumGothic","Malgun Gothic",system-ui,sans-serif;
background:#eef1f7;color:#1c2030}
header{background:#141828;color:#fff;padding:14px 24px}
header a{color:#fff;text-decoration:none}
header h1{margin:0 0 8px;font-size:22px}
nav a{display:inline-block;margin:0 14px 4px 0;color:#ffd36b;font-size:15px}
main{max-width:960px;margin:0 auto;padding:16px}
h2{font-size:24px;margin:8px 0 16px}
.boards{display:flex;flex-wrap:wrap;gap:16px}
section{flex:1 1 380px;background:#fff;border-radius:10px;padding:12px 16px;
box-shadow:0 1px 3px rgba(0,0,0,.12)}
h3{font-size:18px;margin:4px 0 10px;color:#a34a00}
table{width:100%;border-collapse:collapse;font-size:15px}
th{text-align:left;border-bottom:2px solid #d6dbe6;padding:4px 6px}
td{border-bottom:1px solid #eceff4;padding:4px 6px;overflow-wrap:anywhere}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
tr.top td{font-weight:bold}
a{color:#1d4fb8}
p.empty{color:#687089}
h4{margin:10px 0 2px;font-size:15px;color:#41485e}
section p{margin:2px 0 6px}
th small{font-weight:normal;color:#687089}
)css";

}  // namespace server::site
