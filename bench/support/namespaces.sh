# Sourced by the figures that run across a network (bash): two network namespaces joined by a veth
# pair, removed again when the sourcing script exits.
#
#   veth_namespaces TAG    makes the namespaces TAG-a and TAG-b, the veth ends TAG-x (in TAG-a)
#                          and TAG-y (in TAG-b), all links up; addresses and routes are the
#                          caller's. Needs root.
#   on_exit COMMAND...     runs COMMAND when the script exits, the last given first, before the
#                          namespaces go.

_ryvo_exit_commands=()
_ryvo_namespaces=()

on_exit() {
    _ryvo_exit_commands+=("$*")
}

_ryvo_cleanup() {
    local i namespace
    for ((i = ${#_ryvo_exit_commands[@]} - 1; i >= 0; --i)); do eval "${_ryvo_exit_commands[i]}" || true; done
    for namespace in "${_ryvo_namespaces[@]}"; do ip netns del "$namespace" 2>/dev/null || true; done
}
trap _ryvo_cleanup EXIT

veth_namespaces() {
    local tag=$1
    ip netns add "$tag-a" && _ryvo_namespaces+=("$tag-a")
    ip netns add "$tag-b" && _ryvo_namespaces+=("$tag-b")
    ip link add "$tag-x" type veth peer name "$tag-y"
    ip link set "$tag-x" netns "$tag-a"
    ip link set "$tag-y" netns "$tag-b"
    ip -n "$tag-a" link set lo up
    ip -n "$tag-b" link set lo up
    ip -n "$tag-a" link set "$tag-x" up
    ip -n "$tag-b" link set "$tag-y" up
}
