"""Small helpers every end-to-end script of the suite uses."""
import os
import subprocess


def fresh_shots(shots):
    """The screenshots folder, made if missing, without the pictures of an earlier run."""
    os.makedirs(shots, exist_ok=True)
    for f in os.listdir(shots):
        if f.endswith(".png"):
            os.remove(os.path.join(shots, f))


def stop(process, timeout=5):
    """Ends a process that still runs: SIGTERM, then SIGKILL after `timeout` seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
