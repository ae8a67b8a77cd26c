#!/usr/bin/env bash
# Proves that the text sources of the shipped databases are well formed: every
# schema file loads into a scratch SQLite database (in memory, never kept) and
# every CSV of rows/ imports into its table, column by column by header name.
# The real builder lives elsewhere; this only catches broken sources early.
#
# Usage: data/check.sh            (all databases)
#        data/check.sh sys tmptv  (only those folders)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
command -v sqlite3 >/dev/null || { echo "check.sh: sqlite3 not found" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Neutral types to SQLite. The CHECK constraints make a wrong value in a CSV fail
# loudly instead of being stored as text. DATETEXT has TEXT affinity (its name
# holds "TEXT" and no "INT"); it only tells this script that an empty field of a
# date column means NULL.
to_sqlite() {
    # Column names are quoted, since a few of the names the program uses
    # (NotNull among them) are keywords of SQLite.
    local id='[A-Za-z_][A-Za-z0-9_]*'
    sed -E \
        -e "s/^( +)($id) +(COUNTER|INTEGER|BIGINT|SMALLINT|MONEY|FLOAT|BIT|DATETIME|VARCHAR|MEMO|BLOB)\b/\1\"\2\" \3/" \
        -e 's/"([^"]+)" +COUNTER\b/"\1" INTEGER PRIMARY KEY AUTOINCREMENT/' \
        -e 's/"([^"]+)" +(INTEGER|BIGINT|SMALLINT)\b/"\1" INTEGER CHECK (typeof("\1") IN ('"'integer','null'"'))/' \
        -e 's/"([^"]+)" +(MONEY|FLOAT)\b/"\1" REAL CHECK (typeof("\1") IN ('"'real','integer','null'"'))/' \
        -e 's/"([^"]+)" +BIT\b/"\1" INTEGER CHECK ("\1" IS NULL OR "\1" IN (0,1))/' \
        -e 's/"([^"]+)" +DATETIME\b/"\1" DATETEXT CHECK ("\1" IS NULL OR "\1" GLOB '"'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"')/' \
        -e 's/\bVARCHAR *\( *[0-9]+ *\)/TEXT/g' \
        -e 's/\bMEMO\b/TEXT/g' \
        -e 's/\bDEFAULT +CURRENT_TIMESTAMP\b/DEFAULT (datetime('"'now','localtime'"'))/g'
}

check_db() {
    local db="$1" dir="$here/$1" script="$work/$1.sql" ins="$work/$1.ins.sql"
    [ -d "$dir/schema" ] || { echo "check.sh: $db has no schema folder" >&2; return 1; }

    {
        echo ".bail on"
        for f in "$dir"/schema/*.sql; do
            echo ".print -- schema $db/schema/$(basename "$f")"
            to_sqlite < "$f"
        done
        if compgen -G "$dir/rows/*.csv" >/dev/null; then
            for csv in "$dir"/rows/*.csv; do
                local table
                table="$(basename "$csv" .csv)"
                table="${table%%.*}"
                echo ".print -- rows $db/rows/$(basename "$csv")"
                echo "DROP TABLE IF EXISTS _imp;"
                # Without --skip the header line names the columns of _imp.
                echo ".import --csv '$csv' _imp"
                echo ".output '$ins'"
                # One INSERT naming the CSV's columns; an empty field of a non-text
                # column becomes NULL; a column or table that does not exist makes
                # the INSERT fail.
                echo "SELECT 'INSERT INTO \"$table\" (' || group_concat('\"' || i.name || '\"', ',')"
                echo "  || ') SELECT ' || group_concat(CASE WHEN upper(coalesce(t.type, '')) = 'TEXT'"
                echo "       THEN '\"' || i.name || '\"' ELSE 'NULLIF(\"' || i.name || '\",'''')' END, ',')"
                echo "  || ' FROM _imp;'"
                echo "FROM pragma_table_info('_imp') AS i LEFT JOIN pragma_table_info('$table') AS t ON t.name = i.name;"
                echo ".output stdout"
                echo ".read '$ins'"
                echo "DROP TABLE _imp;"
            done
        fi
        echo "SELECT 'ok $db: ' || (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%')"
        echo "  || ' tables, ' || (SELECT count(*) FROM sqlite_master WHERE type = 'view') || ' views';"
        # Views are only parsed at creation; selecting from each proves it runs.
        echo ".output '$work/$db.views.sql'"
        echo "SELECT 'SELECT count(*) FROM \"' || name || '\";' FROM sqlite_master WHERE type = 'view';"
        echo ".output stdout"
        echo ".output /dev/null"
        echo ".read '$work/$db.views.sql'"
        echo ".output stdout"
    } > "$script"

    local out
    if ! out="$(sqlite3 :memory: < "$script" 2>&1)"; then
        echo "$out" | tail -n 5 >&2
        echo "FAILED: $db" >&2
        return 1
    fi
    if echo "$out" | grep -qiE 'error|no such|unable'; then
        echo "$out" | grep -iE -B1 'error|no such|unable' >&2
        echo "FAILED: $db" >&2
        return 1
    fi
    echo "$out" | grep '^ok '
}

dbs=("$@")
[ ${#dbs[@]} -gt 0 ] || dbs=(sys tmptv lan mng mtl xmtl)

status=0
for db in "${dbs[@]}"; do
    check_db "$db" || status=1
done

# The shipped SysInfo.ini must keep the switches that a live installation needs.
ini="$here/SysInfo.ini"
for want in '^RunInfo=0' '^ShowDebug=0' '^\[DBSet\]' '^TabCaption0=' '^TabCaption1='; do
    grep -q "$want" "$ini" || { echo "FAILED: SysInfo.ini lacks $want" >&2; status=1; }
done

exit $status
