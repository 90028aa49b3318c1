#pragma once

// The rules are written as ECMAScript patterns. PCRE2's \s is ASCII-only
// unless Unicode properties are on, which would also widen \d and \w; so a
// Unicode-aware \s is spelled out and \d/\w stay ASCII as in ECMAScript.
#define ECMA_SPACE_CLASS "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}"
#define ECMA_S "[" ECMA_SPACE_CLASS "]"
#define ECMA_NOT_S "[^" ECMA_SPACE_CLASS "]"
