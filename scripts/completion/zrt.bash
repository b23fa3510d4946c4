# bash completion for zrt, the command-line tool of the ZRT service software.
# Installed as /usr/share/bash-completion/completions/zrt; to try it from a source tree:
#   source scripts/completion/zrt.bash

_zrt_ports() {
    local ports=(/dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*)
    local existing=()
    local port
    for port in "${ports[@]}"; do
        [[ -e $port ]] && existing+=("$port")
    done
    COMPREPLY=($(compgen -W "${existing[*]}" -- "$1"))
}

_zrt() {
    local cur prev words cword
    _init_completion || return

    local commands="ports identify ping clock problems maintenance keys users events config help"
    local common="--json --data-dir --settings --help"
    local port_options="--port --timeout --wait --sync --trace"

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $prev in
        --port)
            _zrt_ports "$cur"
            return
            ;;
        --data-dir)
            _filedir -d
            return
            ;;
        --settings | --trace | --output | --users)
            _filedir
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "csv json" -- "$cur"))
            return
            ;;
        --sync)
            COMPREPLY=($(compgen -W "net ibutton rfid auto" -- "$cur"))
            return
            ;;
        --set)
            COMPREPLY=($(compgen -W "now" -- "$cur"))
            return
            ;;
        --timeout | --wait | --count | --last | --from | --to | --since)
            return
            ;;
    esac

    local options="$common" actions="" files=false
    case $command in
        help)
            ((cword == 2)) && COMPREPLY=($(compgen -W "${commands% help}" -- "$cur"))
            return
            ;;
        ports) ;;
        identify | problems | maintenance) options+=" $port_options" ;;
        ping) options+=" $port_options --count" ;;
        clock) options+=" $port_options --set" ;;
        keys)
            options+=" $port_options --from --to --users"
            actions="count list"
            ;;
        users)
            options+=" --users --format"
            actions="export import"
            files=true
            ;;
        events)
            options+=" $port_options --new --all --last --since --output --append --log-csv --users"
            ;;
        config)
            options+=" $port_options --dry-run --force"
            actions="backup diff restore"
            files=true
            ;;
        *) return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # The action is the first word after the command that is no option or option value.
    local i have_action=false
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} != -* && ${words[i - 1]} != --@(port|timeout|wait|sync|trace|data-dir|settings|users|format|count|from|to) ]] &&
            have_action=true
    done
    if [[ -n $actions && $have_action == false ]]; then
        COMPREPLY=($(compgen -W "$actions" -- "$cur"))
    elif $files; then
        _filedir
    fi
}

complete -F _zrt zrt
